/* Creates a process with variables on this machine, and starts it.
 *
 *   configure plant level pressure
 */
#include "check.h"

int main(int argc, char** argv) {
  usage(argc >= 3, "configure PROCESS VARIABLE...");
  const char* process = argv[1];

  uint32_t exists;
  CHECK(QRBProcessExists(process, &exists));
  if (!exists) CHECK(QRBNewProcess(process));

  for (int i = 2; i < argc; ++i) {
    CHECK(QRBVariableExists(process, argv[i], &exists));
    if (!exists) CHECK(QRBNewVariable(process, argv[i]));
    printf("%s \\\\.\\%s\\%s\n", exists ? "found" : "created", process, argv[i]);
  }

  /* The engine serves a process's variables while it is started. */
  CHECK(QRBStartProcess(process));
  QRBFinish();
  return 0;
}
