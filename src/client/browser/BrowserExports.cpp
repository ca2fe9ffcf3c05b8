/*
 * Carries the browser calls of the C interface over to QuarnBrowser objects and the list of
 * registered machines. Each export runs its body in a frame, where Require reports a refusal with
 * an error code. A browser is reached through its handle, which locks it for the length of the
 * statement that uses it.
 */
#include <optional>
#include <utility>

#include "client/ExportFrame.h"
#include "client/NameLists.h"
#include "client/Names.h"
#include "client/browser/QuarnBrowser.h"
#include "client/data/QuarnData.h"
#include "hoskel.h"
#include "interfaces/Browser.h"

using namespace kq::client;
using kq::vel::WideString;

namespace {

WideString MachineName(const char* name) {
  Require(!IsNullOrEmpty(name), QRBErrorInvalidMachineName);
  return WideString(name);
}

}  // namespace

QRBError QRBCreateBrowser(QRBBrowser* browser) {
  return BlockingExport([&] {
    // Checked first, so that no browser is made that could not be handed back.
    Require(browser != nullptr);
    *browser = BrowserHandles::add(QuarnBrowser::create());
  });
}

QRBError QRBDisposeBrowser(QRBBrowser browser) {
  return BlockingExport([&] { BrowserHandles::take(browser); });
}

QRBError QRBBrowse(QRBBrowser browser, const char* path) {
  return BlockingExport([&] { CheckBrowserHandle(browser)->get()->browse(path); });
}

QRBError QRBBrowseNextItem(QRBBrowser browser, char** name, uint32_t* isLeaf, QRBItemType* type,
                           QRBData* data) {
  return BlockingExport([&] {
    // The outs are cleared before anything can fail, each only if given, so a refused call leaves
    // no stale pointer behind. Name and isLeaf are required, type and data optional.
    if (name) *name = nullptr;
    if (isLeaf) *isLeaf = 0;
    if (type) *type = QRBItemUnknown;
    if (data) *data = nullptr;
    Require(name && isLeaf);

    // Values are asked of the network layer only if the caller wants them. The lock ends with this
    // statement, so the outs are filled without it.
    std::optional<ListedItem> item = CheckBrowserHandle(browser)->get()->nextItem(data != nullptr);
    // The end of the listing is QRBSuccess with cleared outs; an item is QRBItemFound. A caller
    // loops for as long as it gets the latter.
    if (!item) return QRBSuccess;
    // The last step that can fail comes before any out is filled.
    if (data && item->value) *data = DataHandles::add(QuarnData(std::move(*item->value)));
    *name = item->name.release();
    *isLeaf = item->isLeaf;
    if (type) *type = item->type;
    return QRBItemFound;
  });
}

QRBError QRBRegisterMachine(const char* machine) {
  return Export([&] {
    Require(KTP_RegisterBrowserMachine(MachineName(machine).c_str()), QRBErrorMachineNotRegistered);
  });
}

QRBError QRBUnregisterMachine(const char* machine) {
  return Export([&] { KTP_UnregisterBrowserMachine(MachineName(machine).c_str()); });
}

QRBError QRBGetRegisteredMachines(QRBStringList* machines, uint32_t* count) {
  return Export([&] {
    ClearListOuts(machines, count);
    kq::vel::Vector<WideString> names;
    Require(KTP_GetBrowserMachines(&names), QRBErrorUnexpected);
    WideStringsToCArray(names, machines, count);
  });
}
