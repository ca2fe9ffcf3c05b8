/*
 * Turns one record from the network layer into the item a caller gets, and frees the record
 * afterwards. The layer fills the struct and sets a mask bit for each field it supplies; nearly
 * everything here asks the mask before it reads a field. The record's kind selects a rule, which
 * settles both the item type and whether the name is quoted. A value is decoded on request, and
 * where only its type came, an empty value of that type is built instead.
 */
#include "client/browser/BrowseRecord.h"

#include <algorithm>

#include "inifile/IniFile.h"
#include "kq/vel/DLLAlloc.h"
#include "kq/vel/QuarnURL.h"
#include "kq/vel/osdep/SysString.h"
#include "quarn/hxstatic/QuarnINIFilePath.h"
#include "quarn/hxstatic/VarDataTexts.h"

namespace kq::client {
namespace {

enum class Quoting {
  Never,
  IfNeeded,
  UnlessQuoted,  // As IfNeeded, but a setting can declare that the server quotes these itself.
};

struct KindRule {
  uint16_t kind = 0;
  QRBItemType type = QRBItemUnknown;
  Quoting quoting = Quoting::Never;
};

// The kinds without a name are those of other servers.
constexpr KindRule kKindRules[] = {
    {BrowseKind::Machine, QRBItemMachine, Quoting::Never},
    {BrowseKind::Process, QRBItemProcess, Quoting::IfNeeded},
    {BrowseKind::Folder, QRBItemFolder, Quoting::IfNeeded},
    {5, QRBItemFolder, Quoting::IfNeeded},
    {6, QRBItemFolder, Quoting::IfNeeded},
    {BrowseKind::Variable, QRBItemVariable, Quoting::UnlessQuoted},
    {8, QRBItemForeignVariable, Quoting::UnlessQuoted},
    {11, QRBItemVariable, Quoting::Never},
    {12, QRBItemVariable, Quoting::IfNeeded},
    {15, QRBItemForeignVariable, Quoting::IfNeeded},
    {16, QRBItemForeignVariable, Quoting::Never},
    {17, QRBItemForeignNode, Quoting::IfNeeded},
};

// A kind that isn't in the table gets the default rule, so the item is still listed, as
// QRBItemUnknown and with its name unquoted.
KindRule RuleFor(uint16_t kind) {
  const KindRule* rule = std::ranges::find(kKindRules, kind, &KindRule::kind);
  return rule != std::end(kKindRules) ? *rule : KindRule();
}

bool IsVEL7QuotingSupported() {
  const vel::IniFile settings(GetQuarnINIFilePath(), "quarn");
  bool supported = false;
  settings.getBool(settings.section(), "Browser.SupportVEL7Quoting", supported);
  return supported;
}

vel::WideString QuoteBrowseName(vel::WideView name, Quoting quoting) {
  // The order matters: front() needs a name that isn't empty, and the settings are read only for
  // an UnlessQuoted name that starts with an apostrophe. With the setting on, such a name passes
  // as it is; with it off, it goes through quoteNameIfNeeded like the others.
  const bool asIs =
      name.empty() || quoting == Quoting::Never ||
      (quoting == Quoting::UnlessQuoted && name.front() == u'\'' && IsVEL7QuotingSupported());
  return asIs ? vel::WideString(name)
              : vel::QuarnURL::quoteNameIfNeeded(name, /*withApostrophes=*/true);
}

}  // namespace

// The mask tells whether the name and the value were filled in. The further text is freed without
// asking, which relies on item_ starting out zeroed.
BrowseRecord::~BrowseRecord() {
  if (has(BrowseItem::Name)) vel::osdep::FreeSysString(item_.name);
  if (has(BrowseItem::Value)) vel::DLLFree(item_.value);
  vel::osdep::FreeSysString(item_.furtherText);
}

ListedItem BrowseRecord::read(bool withValue) const {
  const KindRule rule = has(BrowseItem::Kind) ? RuleFor(item_.kind) : KindRule();
  ListedItem listed;
  // The temporary AnsiString lives to the end of the statement, so its characters are still there
  // while they are copied into the caller's string.
  if (has(BrowseItem::Name))
    listed.name =
        NewCallerString(vel::AnsiString(QuoteBrowseName(item_.name, rule.quoting)).c_str());
  listed.isLeaf = has(BrowseItem::Flags) && (item_.flags & BrowseItem::kLeafFlag) != 0;
  listed.type = rule.type;
  if (withValue) listed.value = value();
  return listed;
}

std::optional<VarData> BrowseRecord::value() const {
  VarData value;
  if (has(BrowseItem::Value)) {
    // With a null pointer the end is null too, so the length is never added to null and the range
    // is empty.
    const uint8_t* cursor = item_.value;
    value.deserializeFramed(cursor, cursor ? cursor + item_.valueLength : cursor,
                            VarData::kCompact);
    VarData received;
    return FromWireTexts(value, received);
  }

  // Of an item whose type alone is known, the caller gets that type's empty value.
  const auto type = static_cast<VarDataType>(item_.valueType);
  // Without a type, or with Empty, there is nothing to show, and the caller gets no value rather
  // than an empty one.
  if (!has(BrowseItem::ValueType) || type == VarDataType::Empty) return std::nullopt;
  value.changeType(type);
  if (type == VarDataType::Number && has(BrowseItem::NumberFormat))
    value.setNumberFormat(static_cast<VarDataNumberFormat>(item_.numberFormat));
  return value;
}

}  // namespace kq::client
