/*
 * Gives callers flat functions over an IniDoc: names and values go in as C strings, results come
 * back as status codes and out-parameters. Numbers, bools and strings are turned into text on the
 * way in, and these puts end in IniDoc_Put, which checks the names and stores the entry. On the
 * way out, GetText serves the string getters and GetParsed the typed ones, both starting from
 * findEntry. CatchOutOfMemory turns std::bad_alloc into a status code for the calls wrapped in it.
 * The settings live in the document itself, so a change affects later calls on that document.
 */
#include "inifile/IniDoc.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include "inifile/Document.h"
#include "inifile/Storage.h"
#include "inifile/Text.h"

namespace {

using namespace kq::ini;

// Digits after the point in scientific form: 0.1 is stored as 1.00000000000000e-01. The buffer in
// PutNumber is sized for this count, so raise both together.
constexpr int kDoubleDecimals = 14;
constexpr char kTrue[] = "True";
constexpr char kFalse[] = "False";

enum class Form { Raw, Unescaped };

// A string_view must not be built from a null pointer, so null becomes the empty text here.
std::string_view View(const char* text) { return text ? text : ""; }

// The body returns the status itself. Other exceptions than std::bad_alloc pass through.
template <typename Body>
int32_t CatchOutOfMemory(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return IniErrorOutOfMemory;
  }
}

// The sample literal is the longest text a finite double can give here: sign, digit, point, 14
// decimals and "e+308" make 22 characters, plus the NUL. 32-bit integers need at most 11.
template <typename T, typename... Format>
int32_t PutNumber(IniDoc* doc, const char* section, const char* tag, T value, Format... format) {
  std::array<char, sizeof "-1.23456789012345e+308"> text{};
  // std::to_chars writes no NUL. The array starts zeroed and its last byte is kept out of the
  // range, so the text is terminated even at full length.
  std::to_chars(text.data(), &text.back(), value, format...);
  return IniDoc_Put(doc, section, tag, text.data(), 0);
}

// Hands the entry's text, if there is an entry, to `deliver`.
template <typename Deliver>
int32_t GetText(IniDoc* doc, const char* section, const char* tag, Form form, Deliver deliver) {
  const Entry* entry = doc->findEntry(View(section), View(tag));
  if (!entry) return 0;
  return CatchOutOfMemory([&] {
    // The text may be a temporary that dies with this statement, so `deliver` has to copy what it
    // wants to keep.
    deliver(form == Form::Raw ? entry->value : Unescape(entry->value));
    return 1;
  });
}

// The result is null from the start, so it stays null both when the entry is missing and when
// storing the copy runs out of memory.
int32_t GetStored(IniDoc* doc, const char* section, const char* tag, Form form, const char** text) {
  *text = nullptr;
  return GetText(doc, section, tag, form,
                 [&](std::string_view value) { *text = doc->storeResult(value); });
}

// The copy comes from calloc because the caller releases it with free(), not delete.
int32_t GetCopy(IniDoc* doc, const char* section, const char* tag, Form form, char** text) {
  *text = nullptr;
  return GetText(doc, section, tag, form, [&](std::string_view value) {
    *text = static_cast<char*>(std::calloc(value.size() + 1, 1));
    // Caught by CatchOutOfMemory inside GetText, so the caller sees IniErrorOutOfMemory.
    if (!*text) throw std::bad_alloc();
    value.copy(*text, value.size());
  });
}

// Cutting the text isn't reported: "Hello" with a size of 4 gives "Hel" and still 1. With a size
// of 0 the buffer isn't touched and may be null, while the result still tells whether the entry
// exists.
int32_t GetIntoBuffer(IniDoc* doc, const char* section, const char* tag, Form form, char* buffer,
                      size_t size) {
  size_t length = 0;
  const int32_t result = GetText(doc, section, tag, form, [&](std::string_view value) {
    if (size > 0) length = value.copy(buffer, size - 1);
  });
  // Runs after every outcome. When nothing was delivered, length is still 0 and the buffer becomes
  // an empty string.
  if (size > 0) buffer[length] = '\0';
  return result;
}

// Keeps three outcomes apart: 0 for a missing or blank entry, `error` for text that `parse`
// rejects, and 1 for success. The caller's variable is written just before the 1, so a default put
// there beforehand survives the other two.
template <typename T, typename Parse>
int32_t GetParsed(IniDoc* doc, const char* section, const char* tag, T* value, IniError error,
                  Parse parse) {
  const Entry* entry = doc->findEntry(View(section), View(tag));
  if (!entry || Trim(entry->value).empty()) return 0;
  const std::optional<T> parsed = parse(entry->value);
  if (!parsed) return error;
  *value = *parsed;
  return 1;
}

// Follows the document's case setting, so "TRUE" counts as "True" unless the document is
// case-sensitive.
bool IsWord(const IniDoc* doc, std::string_view text, std::string_view word) {
  return CompareNames(text, word, doc->caseSensitive) == 0;
}

// `field` chooses which string of the item to give out, so one function serves section names,
// entry names and entry values. A null list, as EntriesOf gives for a missing section, counts as
// an empty one.
template <typename T>
int32_t GetNth(const ItemList<std::unique_ptr<T>>* list, int32_t index, std::string T::*field,
               const char** text) {
  // ItemList takes 0 for the last item and -1 for the first, so indices below 1 must be stopped
  // here. An index past the end gives null from getPointer.
  const auto* item = list && index >= 1 ? list->getPointer(index) : nullptr;
  *text = item ? ((**item).*field).c_str() : nullptr;
  return item != nullptr;
}

const ItemList<std::unique_ptr<Entry>>* EntriesOf(const IniDoc* doc, const char* section) {
  const Section* found = doc->findSection(View(section));
  return found ? &found->entries : nullptr;
}

}  // namespace

IniDoc* IniDoc_Create(bool sorted) {
  auto* doc = new (std::nothrow) IniDoc();
  if (doc) doc->sorted = sorted;
  return doc;
}

void IniDoc_Destroy(IniDoc* doc) { delete doc; }

int32_t IniDoc_ReadFile(IniDoc* doc, const char* path) {
  return CatchOutOfMemory([&] { return Load(*doc, path); });
}

int32_t IniDoc_WriteFile(IniDoc* doc, const char* path) {
  return CatchOutOfMemory([&] { return Save(*doc, path); });
}

int32_t IniDoc_FileChanged(const IniDoc* doc) {
  return CatchOutOfMemory([&] { return HasFileChanged(*doc); });
}

// Fails before anything changes when either name is blank. The section name is passed on trimmed,
// the tag as it was given. A `quote` of 0 means no quote character.
int32_t IniDoc_Put(IniDoc* doc, const char* section, const char* tag, const char* value,
                   char quote) {
  const std::string_view sectionName = Trim(View(section));
  if (sectionName.empty() || Trim(View(tag)).empty()) return IniErrorEmptyName;
  return CatchOutOfMemory([&] {
    doc->put(sectionName, View(tag), std::string(View(value)), quote);
    return 1;
  });
}

int32_t IniDoc_PutString(IniDoc* doc, const char* section, const char* tag, const char* text) {
  return IniDoc_PutStringEx(doc, section, tag, text, true, true);
}

int32_t IniDoc_PutRawString(IniDoc* doc, const char* section, const char* tag, const char* text) {
  return IniDoc_PutStringEx(doc, section, tag, text, true, false);
}

// Escape can run out of memory before IniDoc_Put is entered, hence the outer CatchOutOfMemory
// around one that has its own.
int32_t IniDoc_PutStringEx(IniDoc* doc, const char* section, const char* tag, const char* text,
                           bool quoted, bool escaped) {
  return CatchOutOfMemory([&] {
    // The escaped temporary lives until IniDoc_Put returns, by which time the value has been
    // copied into a std::string.
    return IniDoc_Put(doc, section, tag, escaped ? Escape(View(text)).c_str() : text,
                      quoted ? '"' : '\0');
  });
}

int32_t IniDoc_PutInt(IniDoc* doc, const char* section, const char* tag, int32_t value) {
  return PutNumber(doc, section, tag, value);
}

int32_t IniDoc_PutUInt(IniDoc* doc, const char* section, const char* tag, uint32_t value) {
  return PutNumber(doc, section, tag, value);
}

int32_t IniDoc_PutDouble(IniDoc* doc, const char* section, const char* tag, double value) {
  return PutNumber(doc, section, tag, value, std::chars_format::scientific, kDoubleDecimals);
}

int32_t IniDoc_PutBool(IniDoc* doc, const char* section, const char* tag, bool value) {
  return IniDoc_Put(doc, section, tag, value ? kTrue : kFalse, 0);
}

int32_t IniDoc_GetString(IniDoc* doc, const char* section, const char* tag, const char** text) {
  return GetStored(doc, section, tag, Form::Unescaped, text);
}

int32_t IniDoc_GetRawString(IniDoc* doc, const char* section, const char* tag, const char** text) {
  return GetStored(doc, section, tag, Form::Raw, text);
}

int32_t IniDoc_GetStringCopy(IniDoc* doc, const char* section, const char* tag, char** text) {
  return GetCopy(doc, section, tag, Form::Unescaped, text);
}

int32_t IniDoc_GetRawStringCopy(IniDoc* doc, const char* section, const char* tag, char** text) {
  return GetCopy(doc, section, tag, Form::Raw, text);
}

int32_t IniDoc_GetStringIntoBuffer(IniDoc* doc, const char* section, const char* tag, char* buffer,
                                   size_t size) {
  return GetIntoBuffer(doc, section, tag, Form::Unescaped, buffer, size);
}

int32_t IniDoc_GetRawStringIntoBuffer(IniDoc* doc, const char* section, const char* tag,
                                      char* buffer, size_t size) {
  return GetIntoBuffer(doc, section, tag, Form::Raw, buffer, size);
}

int32_t IniDoc_GetInt(IniDoc* doc, const char* section, const char* tag, int32_t* value) {
  return GetParsed(doc, section, tag, value, IniErrorNotAnInt, ParseInt);
}

int32_t IniDoc_GetUInt(IniDoc* doc, const char* section, const char* tag, uint32_t* value) {
  return GetParsed(doc, section, tag, value, IniErrorNotAUInt, ParseUInt);
}

// The infinity words are tried before ParseDouble and follow the document's case setting.
int32_t IniDoc_GetDouble(IniDoc* doc, const char* section, const char* tag, double* value) {
  return GetParsed(doc, section, tag, value, IniErrorNotADouble,
                   [&](std::string_view text) -> std::optional<double> {
                     constexpr double kInfinity = std::numeric_limits<double>::infinity();
                     if (IsWord(doc, text, "+Inf") || IsWord(doc, text, "Inf")) return kInfinity;
                     if (IsWord(doc, text, "-Inf")) return -kInfinity;
                     return ParseDouble(text);
                   });
}

// Accepts just the two words that IniDoc_PutBool writes; "1" or "yes" gives IniErrorNotABool.
int32_t IniDoc_GetBool(IniDoc* doc, const char* section, const char* tag, bool* value) {
  return GetParsed(doc, section, tag, value, IniErrorNotABool,
                   [&](std::string_view text) -> std::optional<bool> {
                     if (IsWord(doc, text, kTrue)) return true;
                     if (IsWord(doc, text, kFalse)) return false;
                     return std::nullopt;
                   });
}

int32_t IniDoc_HasSection(const IniDoc* doc, const char* section) {
  return doc->findSection(View(section)) != nullptr;
}

int32_t IniDoc_HasItem(IniDoc* doc, const char* section, const char* tag) {
  return doc->findEntry(View(section), View(tag)) != nullptr;
}

int32_t IniDoc_ItemCount(const IniDoc* doc, const char* section) {
  const auto* entries = EntriesOf(doc, section);
  return entries ? entries->size() : 0;
}

int32_t IniDoc_NthSectionName(const IniDoc* doc, int32_t index, const char** name) {
  return GetNth(&doc->sections, index, &Section::name, name);
}

int32_t IniDoc_NthItemName(const IniDoc* doc, const char* section, int32_t index,
                           const char** name) {
  return GetNth(EntriesOf(doc, section), index, &Entry::name, name);
}

int32_t IniDoc_NthItemValue(const IniDoc* doc, const char* section, int32_t index,
                            const char** value) {
  return GetNth(EntriesOf(doc, section), index, &Entry::value, value);
}

int32_t IniDoc_SectionLine(const IniDoc* doc, const char* section) {
  const Section* found = doc->findSection(View(section));
  return found ? found->line : kNoLine;
}

int32_t IniDoc_ItemLine(IniDoc* doc, const char* section, const char* tag) {
  const Entry* found = doc->findEntry(View(section), View(tag));
  return found ? found->line : kNoLine;
}

int32_t IniDoc_LastAccessLine(const IniDoc* doc) { return doc->lastAccessLine; }

int32_t IniDoc_FirstBadLine(const IniDoc* doc) { return doc->firstBadLine; }

int32_t IniDoc_RemoveItem(IniDoc* doc, const char* section, const char* tag) {
  return CatchOutOfMemory([&] { return doc->removeEntry(View(section), View(tag)); });
}

int32_t IniDoc_RemoveSection(IniDoc* doc, const char* section) {
  return CatchOutOfMemory([&] { return doc->removeSection(View(section)); });
}

// The new name may already belong to the same section. In a document that ignores case, renaming
// "main" to "Main" finds that section as its own holder, and must still go through.
int32_t IniDoc_RenameSection(IniDoc* doc, const char* section, const char* newName) {
  const std::string_view name = Trim(View(newName));
  Section* found = doc->findSection(View(section));
  const Section* holder = doc->findSection(name);
  if (!found || name.empty() || (holder && holder != found)) return 0;
  return CatchOutOfMemory([&] {
    found->name = name;
    // The name decides a section's place in a sorted document, so the order has to be restored
    // once it changes.
    doc->restoreOrder();
    return 1;
  });
}

int32_t IniDoc_Sort(IniDoc* doc) {
  doc->sortAll();
  return 1;
}

// 0 means that there is no such section; the rest of the document isn't touched.
int32_t IniDoc_SortSection(IniDoc* doc, const char* section) {
  Section* found = doc->findSection(View(section));
  if (found) doc->sortEntries(*found);
  return found != nullptr;
}

int32_t IniDoc_SortSections(IniDoc* doc) {
  doc->sortSections();
  return 1;
}

bool IniDoc_SetReplace(IniDoc* doc, bool replace) { return std::exchange(doc->replace, replace); }

bool IniDoc_SetCaseSensitive(IniDoc* doc, bool caseSensitive) {
  const bool previous = std::exchange(doc->caseSensitive, caseSensitive);
  // The setting changes how names compare, so an order that held before may no longer hold, and
  // lookups that rely on it would miss names.
  doc->restoreOrder();
  return previous;
}

// Replaces all three settings at once. An option that isn't passed is turned off: IniWriteComments
// alone also ends the safe writing that IniWriteDefaults includes.
int32_t IniDoc_SetWriteOptions(IniDoc* doc, uint32_t width, char breakCharacter, uint32_t options) {
  doc->lineWidth = width;
  doc->breakCharacter = breakCharacter;
  doc->writeOptions = options;
  return 1;
}

// The options replace the old set rather than add to it. To keep comments and still strip double
// quotes, pass 16 | 2 = 18; 16 alone stops the stripping.
int32_t IniDoc_SetReadOptions(IniDoc* doc, uint32_t options) {
  doc->readOptions = options;
  return 1;
}
