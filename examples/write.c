/* Writes numbers to a variable, and waits for each until the engine has applied it.
 *
 *   write \\.\plant\level 1.5 2.25
 */
#include "check.h"

int main(int argc, char** argv) {
  usage(argc >= 3, "write URL NUMBER...");

  QRBConnection writer;
  CHECK(QRBCreateWriter(argv[1], NULL, NULL, TIMEOUT_MS, NULL, &writer));

  /* A write copies its value, so one handle serves them all. */
  QRBData data;
  CHECK(QRBCreateScalarDataValue(&data, QRBTypeEmpty));
  for (int i = 2; i < argc; ++i) {
    char* end;
    const double number = strtod(argv[i], &end);
    usage(end != argv[i] && *end == '\0', "write URL NUMBER...");
    CHECK(QRBSetScalarDataValue(data, QRBTypeDouble, number));
    CHECK(QRBWrite(writer, data, TIMEOUT_MS));
    printf("wrote %g\n", number);
  }

  CHECK(QRBDisposeData(data));
  CHECK(QRBDispose(writer));
  QRBFinish();
  return 0;
}
