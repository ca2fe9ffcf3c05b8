/* Prints each value of a variable with its quality and time, until Enter is pressed.
 *
 *   subscribe \\.\plant\level
 */
#include "check.h"

static void print_value(QRBData data) {
  double number;
  const QRBError result = QRBGetScalarDataValue(data, QRBTypeDouble, &number);
  if (result == QRBSuccess) {
    printf("value %-8g", number);
  } else {
    /* When the variable fails, the data is empty and its quality says why. */
    printf("%-14s", result == QRBErrorDataEmpty ? "no value" : "not a Double");
  }
}

static void print_quality(QRBData data) {
  QRBQuality quality;
  char* text;
  CHECK(QRBGetDataQuality(data, &quality));
  CHECK(QRBGetDataQualityDescription(quality, NULL, &text));
  printf("  quality %s", text);
  QRBFreeMemory(text);
}

static void print_time(QRBData data) {
  uint64_t timestamp;
  uint32_t year, month, day, hour, minute;
  double seconds;
  if (CHECK(QRBGetDataUTCTimestamp(data, &timestamp)) == QRBNotPresent) return;
  CHECK(QRBGetTimestampInfo(timestamp, &year, &month, &day, &hour, &minute, &seconds));
  printf("  at %u-%02u-%02u %02u:%02u:%06.3f UTC", year, month, day, hour, minute, seconds);
}

/* The callbacks run on a thread of the library. This one owns the data that it is given. */
static void on_data(QRBConnection connection, QRBData data, void* context) {
  (void)connection, (void)context;
  print_value(data);
  print_quality(data);
  print_time(data);
  printf("\n");
  fflush(stdout);
  CHECK(QRBDisposeData(data));
}

/* Nothing needs doing about a loss: the library reconnects by itself. */
static void on_status(QRBConnection connection, QRBConnectionStatus status, QRBError error,
                      void* context) {
  (void)connection, (void)context;
  if (status == QRBStatusConnected) printf("connected again\n");
  if (status == QRBStatusDisconnected) printf("lost: %s\n", QRBGetErrorDescription(error));
  fflush(stdout);
}

int main(int argc, char** argv) {
  usage(argc == 2, "subscribe URL");

  QRBConnection subscriber;
  CHECK(QRBCreateSubscriber(argv[1], on_data, on_status, NULL, TIMEOUT_MS, NULL, &subscriber));
  printf("subscribed to %s\n", argv[1]);
  fflush(stdout);
  getchar();

  CHECK(QRBDispose(subscriber));
  QRBFinish();
  return 0;
}
