/* Prints the tree of a machine's running processes, with their folders and variables.
 *
 *   browse \\localhost
 */
#include "check.h"

static void print_value(QRBData data) {
  QRBWaveformState waveforms;
  double number;
  CHECK(QRBGetDataWaveformState(data, &waveforms));
  if (waveforms != QRBWaveformNone) printf(" (waveform)");
  if (QRBGetScalarDataValue(data, QRBTypeDouble, &number) == QRBSuccess) printf(" = %g", number);
}

/* A browser holds one listing at a time, so each level has its own. */
static void print_tree(const char* path, int depth) {
  QRBBrowser browser;
  CHECK(QRBCreateBrowser(&browser));
  CHECK(QRBBrowse(browser, path));

  char* name;
  uint32_t is_leaf;
  QRBData data;
  while (CHECK(QRBBrowseNextItem(browser, &name, &is_leaf, NULL, &data)) == QRBItemFound) {
    printf("%*s%s", 2 * depth, "", name);
    if (data) {
      print_value(data);
      CHECK(QRBDisposeData(data));
    }
    printf("\n");

    char below[1024];
    if (!is_leaf && snprintf(below, sizeof below, "%s\\%s", path, name) < (int)sizeof below)
      print_tree(below, depth + 1);
    QRBFreeMemory(name);
  }
  CHECK(QRBDisposeBrowser(browser));
}

int main(int argc, char** argv) {
  usage(argc == 2, "browse \\\\MACHINE");
  print_tree(argv[1], 0);
  QRBFinish();
  return 0;
}
