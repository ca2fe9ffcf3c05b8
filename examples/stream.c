/* Streams waveforms through a variable, with a buffer at each end: the source never waits for the
 * network, and the sink takes the blocks, in order, when it has time. In a rig the two halves would
 * be two programs.
 *
 *   stream \\.\plant\vibration
 */
#define _POSIX_C_SOURCE 200112L /* for nanosleep */
#include <time.h>

#include "check.h"

#ifdef _WIN32
#include <windows.h>
static void pause_for_work(void) { Sleep(1); }
#else
static void pause_for_work(void) {
  const struct timespec one_millisecond = {0, 1000000};
  nanosleep(&one_millisecond, NULL);
}
#endif

enum { BLOCKS = 5, SAMPLES = 1000, BUFFER_SIZE = 100 };

static void send_blocks(const char* url) {
  const int64_t seconds_from_1904_to_1970 = 2082844800;
  QRBAbsTime t0 = {0, time(NULL) + seconds_from_1904_to_1970};

  QRBConnection source;
  CHECK(QRBCreateBufferedWriter(url, NULL, NULL, NULL, BUFFER_SIZE, TIMEOUT_MS, NULL, &source));
  for (int block = 0; block < BLOCKS; ++block, ++t0.seconds) {
    double samples[SAMPLES];
    for (int i = 0; i < SAMPLES; ++i) samples[i] = block + (double)i / SAMPLES;

    QRBData waveform;
    CHECK(QRBCreateWaveformDataValue(&waveform, QRBTypeDouble, SAMPLES, samples, &t0, 1.0 / SAMPLES,
                                     NULL));
    CHECK(QRBPutDataInBuffer(source, waveform, TIMEOUT_MS));
    CHECK(QRBDisposeData(waveform));
  }
  /* This is where a write that was lost would show. */
  CHECK(QRBFlushAllConnections(TIMEOUT_MS));
  CHECK(QRBDispose(source));
}

static void print_block(QRBData waveform) {
  QRBDataType type;
  uint64_t count;
  CHECK(QRBGetWaveformDataInfo(waveform, &type, &count));
  if (count > SAMPLES) count = SAMPLES;

  double samples[SAMPLES], dt;
  QRBAbsTime t0;
  QRBData attributes;
  CHECK(QRBGetWaveformDataValue(waveform, QRBTypeDouble, count, samples, &t0, &dt, &attributes));
  CHECK(QRBDisposeData(attributes));
  if (count > 0)
    printf("%d samples, %g s apart, from %g to %g\n", (int)count, dt, samples[0],
           samples[count - 1]);
}

/* Returns whether there was a new block. */
static int take_block(QRBConnection sink) {
  QRBData data;
  QRBBufferStatus status;
  CHECK(QRBGetDataFromBuffer(sink, &data, &status));
  if (status == QRBBufferNoValue) return 0;

  const int is_new = status != QRBBufferStaleValue;
  if (status == QRBBufferValuesLost) printf("some blocks were lost\n");
  if (is_new) print_block(data);
  CHECK(QRBDisposeData(data));
  return is_new;
}

int main(int argc, char** argv) {
  usage(argc == 2, "stream URL");

  QRBConnection sink;
  CHECK(QRBCreateBufferedSubscriber(argv[1], NULL, NULL, BUFFER_SIZE, TIMEOUT_MS, NULL, &sink));
  send_blocks(argv[1]);

  /* A real sink looks into its buffer once in each round of its own work, which the pause stands
   * for here. */
  const time_t deadline = time(NULL) + TIMEOUT_MS / 1000;
  for (int taken = 0; taken < BLOCKS; taken += take_block(sink)) {
    if (time(NULL) > deadline) CHECK(QRBErrorTimedOut);
    pause_for_work();
  }

  CHECK(QRBDispose(sink));
  QRBFinish();
  return 0;
}
