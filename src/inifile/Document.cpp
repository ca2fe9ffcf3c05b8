/*
 * Keeps the sections and entries of an ini document, each list either sorted or in the order of
 * insertion, and finds, adds, replaces and removes them by name. put ties this together: it finds
 * or creates the section and lets setEntry do the same for the entry. A comment belongs to the
 * item after it, so removing an item passes its comments on. lastPutSection is a bare pointer to a
 * section in the list, so code that removes sections has to reset it.
 */
#include "inifile/Document.h"

#include <algorithm>
#include <utility>

#include "inifile/Text.h"

namespace kq::ini {
namespace {

constexpr size_t kMinimumResultSize = 256;
constexpr size_t kMaximumResultSlack = 1024;

// Compares a section or an entry with a name, or with another of its kind.
struct ByName {
  template <typename T>
  int operator()(const std::unique_ptr<T>& item, std::string_view name) const {
    return CompareNames(item->name, name, caseSensitive);
  }

  template <typename T>
  int operator()(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) const {
    // Reduced to the comparison with a name, so that sorting and searching follow the same order,
    // as bisecting requires.
    return (*this)(a, b->name);
  }

  bool caseSensitive;
};

template <typename List>
int32_t Find(const List& list, bool sorted, std::string_view name, ByName order) {
  // Bisecting works only while the list really is in this order, so the sorted flag must not be
  // set on a list that is not.
  return sorted ? list.bisect(name, order) : list.find(name, List::kFront, order);
}

template <typename T>
T& Add(ItemList<std::unique_ptr<T>>& list, bool sorted, std::unique_ptr<T> item, ByName order) {
  // Taken before the move empties item. It stays valid because the list holds pointers and the
  // object itself does not move.
  T& added = *item;
  if (sorted) {
    list.insertInOrder(std::move(item), order);
  } else {
    list.insert(list.kEnd, std::move(item));
  }
  return added;
}

// The comments that are written next after all of the section at this position.
Comments& CommentsAfterSection(Document& document, int32_t position) {
  // Past the last section the pointer is null, and the comments go to pendingComments.
  const auto* next = document.sections.getPointer(position + 1);
  return next ? (*next)->comments : document.pendingComments;
}

}  // namespace

int32_t Document::sectionPosition(std::string_view name) const {
  return Find(sections, sorted, name, {caseSensitive});
}

int32_t Document::entryPosition(const Section& section, std::string_view tag) const {
  return Find(section.entries, section.sorted, tag, {caseSensitive});
}

Section* Document::findSection(std::string_view name) const {
  const int32_t position = sectionPosition(name);
  return position == 0 ? nullptr : sections.get(position).get();
}

const Entry* Document::findEntry(std::string_view sectionName, std::string_view tag) {
  const Section* section = findSection(sectionName);
  const int32_t position = section ? entryPosition(*section, tag) : 0;
  if (position == 0) return nullptr;
  const Entry* entry = section->entries.get(position).get();
  lastAccessLine = entry->line;
  return entry;
}

// Does not look for a section of the same name; put searches before it calls this.
Section& Document::addSection(std::unique_ptr<Section> section) {
  return Add(sections, sorted, std::move(section), {caseSensitive});
}

Entry& Document::setEntry(Section& section, std::string_view tag, std::string value,
                          char quote) const {
  // With replace off, the position is 0 and an entry is added even if the tag exists, so one tag
  // can occur several times.
  const int32_t position = replace ? entryPosition(section, tag) : 0;
  Entry* entry = nullptr;
  if (position != 0) {
    entry = section.entries.get(position).get();
  } else {
    auto created = std::make_unique<Entry>();
    created->name = tag;
    entry = &Add(section.entries, section.sorted, std::move(created), {caseSensitive});
  }
  // An entry that is replaced keeps its name, comments and line.
  entry->value = std::move(value);
  entry->quote = quote;
  return *entry;
}

void Document::put(std::string_view sectionName, std::string_view tag, std::string value,
                   char quote) {
  // Remembering the section spares a run of puts to it the search. The pointer is cleared while
  // work is under way and set again at the end, so a failure leaves null behind.
  Section* section = std::exchange(lastPutSection, nullptr);
  if (!section || CompareNames(section->name, sectionName, false) != 0) {
    section = findSection(sectionName);
  }
  if (section) {
    setEntry(*section, tag, std::move(value), quote);
  } else {
    // The section is added last, so that a failure leaves no empty one behind.
    auto created = std::make_unique<Section>();
    created->name = sectionName;
    created->sorted = sorted;
    setEntry(*created, tag, std::move(value), quote);
    section = &addSection(std::move(created));
  }
  lastPutSection = section;
}

bool Document::removeEntry(std::string_view sectionName, std::string_view tag) {
  const int32_t ofSection = sectionPosition(sectionName);
  if (ofSection == 0) return false;
  Section& section = *sections.get(ofSection);
  const int32_t position = entryPosition(section, tag);
  if (position == 0) return false;

  const auto* next = section.entries.getPointer(position + 1);
  // The heir is the next entry, else the next section, else pendingComments. If section one holds
  // a and b and section two follows, the comments of a go to b and those of b to section two.
  Comments& heir = next ? (*next)->comments : CommentsAfterSection(*this, ofSection);
  // Moved before the entry is removed, and to the front, because these lines stood ahead of the
  // heir's own comments.
  heir.splice(Comments::kFront, section.entries.get(position)->comments);
  section.entries.remove(position);
  return true;
}

bool Document::removeSection(std::string_view name) {
  const int32_t position = sectionPosition(name);
  if (position == 0) return false;
  // Only the section's own comments are passed on; those of its entries go with it.
  CommentsAfterSection(*this, position).splice(Comments::kFront, sections.get(position)->comments);
  // Reset whichever section is removed, which costs the next put no more than a search.
  lastPutSection = nullptr;
  sections.remove(position);
  return true;
}

// The options, the path and the sorted flag stay as they are; an empty list counts as sorted.
void Document::clear() {
  sections.clear();
  pendingComments.clear();
  lastPutSection = nullptr;
  firstBadLine = kNoLine;
}

void Document::sortSections() {
  sections.sort(ByName{caseSensitive});
  // From here on, searches bisect and new sections are inserted in order.
  sorted = true;
}

void Document::sortEntries(Section& section) const {
  section.entries.sort(ByName{caseSensitive});
  section.sorted = true;
}

void Document::sortAll() {
  sortSections();
  for (const auto& section : sections) sortEntries(*section);
}

// If caseSensitive changes, a list sorted the old way may be out of order for the new comparison,
// and bisecting could miss names that are present. Unsorted lists need nothing.
void Document::restoreOrder() {
  if (sorted) sortSections();
  for (const auto& section : sections) {
    if (section->sorted) sortEntries(*section);
  }
}

bool Document::strips(char quote) const {
  return (quote == '"' && (readOptions & IniReadStripDoubleQuotes) != 0) ||
         (quote == '\'' && (readOptions & IniReadStripSingleQuotes) != 0);
}

char Document::protectingQuote(std::string_view value) const {
  // A value needs protection if trimming would change it or if it already stands in quotes that
  // reading would take off. A value with a leading blank gets a double quote when those are
  // stripped. If neither kind is stripped the result is 0, since added quotes would then stay in
  // the value.
  if (Trim(value) == value && !strips(EnclosingCharacter(value))) return 0;
  if (strips('"')) return '"';
  return strips('\'') ? '\'' : 0;
}

const char* Document::storeResult(std::string_view text) {
  const size_t needed = std::max(text.size() + 1, kMinimumResultSize);
  // For 300 characters, 301 bytes are needed: a buffer of 256 is replaced, one of 1325 stays, and
  // one of 1326 is replaced as too large. The size is compared first, so the subtraction cannot
  // wrap.
  if (resultBuffer.size() < needed || resultBuffer.size() - needed > kMaximumResultSlack) {
    resultBuffer = std::vector<char>(needed);
  }
  // copy returns the number of characters copied, which is the index for the terminator.
  resultBuffer[text.copy(resultBuffer.data(), text.size())] = '\0';
  return resultBuffer.data();
}

}  // namespace kq::ini
