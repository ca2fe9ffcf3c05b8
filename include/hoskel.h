/* Hoskel: subscribe to, read, write, browse and configure network variables.
 *
 * This header is the whole API and its reference. It compiles as C99 and as C++.
 *
 * CONVENTIONS
 *
 * Starting and finishing. The first call starts the library. QRBFinish shuts it down, and the next
 * call starts it again. A program may also just exit, but loses the writes that are still queued.
 * Once it has started, the library stays loaded until the process ends.
 *
 * Errors. A function returns QRBSuccess or a negative code; four also return 1, so test for `< 0`.
 * Besides the codes that its comment names, any function may give
 *   QRBErrorInvalidArgument   for a null pointer that isn't said to be optional, a time-out that
 *                             isn't allowed, or a `reserved` that isn't null;
 *   QRBErrorInvalidHandle, QRBErrorInvalidDataHandle, QRBErrorInvalidBrowserHandle
 *                             for a handle that is null, wild, of another kind or just disposed of
 *                             (its value comes back into use after about a thousand others);
 *   QRBErrorOutOfMemory and QRBErrorUnexpected.
 * A function that fails leaves the caller nothing to free.
 *
 * Ownership. The library copies what it is given, and keeps no pointer but callbacks and their
 * contexts. What it hands out, through a callback too, belongs to the caller:
 *   QRBConnection   QRBDispose, or QRBFinish
 *   QRBData         QRBDisposeData; it outlives its connection and QRBFinish
 *   QRBBrowser      QRBDisposeBrowser; it outlives QRBFinish
 *   char*           QRBFreeMemory, never free()
 *   QRBStringList   QRBHandleToStrings, then QRBFreeMemory for each string
 *
 * Threads. Any thread may call any function, also on a handle that another thread is using or
 * disposing of. A call that waits holds up no call on another handle.
 *
 * Callbacks. They come on a thread of the network layer, those of one connection one at a time and
 * in order. The first may come just before the function that creates the connection returns, but
 * after the handle has been stored. A slow callback delays those of all connections. A callback may
 * use the functions for data, machines and the configuration, and read QRBAttributeBufferCount.
 * All other functions for connections and browsers, and QRBFlushAllConnections, give
 * QRBErrorInCallback there. QRBDispose and QRBFinish wait for a running callback, so don't call
 * them while holding a lock that a callback takes.
 *
 * Time-outs are in milliseconds, or QRBWaitForever. QRBDoNotWait is allowed only where it is named.
 *
 * Text is NUL-terminated: in the ANSI code page on Windows, in UTF-8 on Linux. A variable's URL is
 * \\machine\process\variable, with any folders between the last two; the machine "." is this one.
 * Case doesn't matter in the names of machines, processes, folders and variables. In a URL or path,
 * a name with a full stop in it is quoted: \\.\plant\'tank.1'.
 */
#ifndef HOSKEL_H
#define HOSKEL_H

#include <stdarg.h>
#include <stdint.h>

#if defined(__GNUC__) && !defined(_WIN32)
#define QRB_API __attribute__((visibility("default")))
#else
#define QRB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* NOLINTBEGIN(modernize-use-using) */

typedef struct QRBConnectionHandle* QRBConnection;
typedef struct QRBDataHandle* QRBData;
typedef struct QRBBrowserHandle* QRBBrowser;
/* Null when the list is empty. */
typedef char** QRBStringList;

enum { QRBWaitForever = -1, QRBDoNotWait = -2 };

/* ---- Errors ---------------------------------------------------------------------------------- */

typedef enum QRBError {
  QRBSuccess = 0,
  QRBNotPresent = 1, /* The data came without the quality, server error or timestamp asked for. */
  QRBItemFound = 1,  /* QRBBrowseNextItem delivered an item. */

  QRBErrorLibraryNotLoaded = -6399,
  QRBErrorLibraryVersion = -6398,
  QRBErrorMutexNotCreated = -6397,
  QRBErrorUnexpected = -6396,
  QRBErrorFeatureNotAvailable = -6395,
  QRBErrorOutOfMemory = -6394,
  QRBErrorInvalidArgument = -6393,
  QRBErrorAborted = -6392,
  QRBErrorAccessDenied = -6391,
  QRBErrorDataPending = -6390,
  QRBErrorInvalidPacket = -6389,
  QRBErrorDuplicate = -6388,
  QRBErrorNotAllowedHere = -6387,
  QRBErrorItemNotFound = -6386,
  QRBErrorObjectGone = -6385,
  QRBErrorInputAlreadyConnected = -6384,
  QRBErrorNameNotResolved = -6383,
  QRBErrorDisconnected = -6382,
  QRBErrorServiceNotResolved = -6381,
  QRBErrorConnectTimedOut = -6380,
  QRBErrorSocketsNotStarted = -6379,
  QRBErrorWriterExists = -6378,
  QRBErrorNetwork = -6377,
  QRBErrorCacheOverflow = -6376,
  QRBErrorNoMoreDataPoints = -6375,
  QRBErrorIncorrectData = -6374,
  QRBErrorAlreadySubscribed = -6373,
  QRBErrorBufferFull = -6372,
  QRBErrorReadOnlyItem = -6371,
  QRBErrorInvalidNetworkVariableName = -6370,
  QRBErrorInvalidMachineName = -6369,
  QRBErrorInvalidProcessName = -6368,
  QRBErrorInvalidVariableName = -6367,
  QRBErrorProcessManagerUnavailable = -6366,
  QRBErrorThreadNotStarted = -6365,
  QRBErrorItemDoesNotExist = -6364,
  QRBErrorProcessShutDown = -6363,
  QRBErrorReadAccessDenied = -6362,
  QRBErrorWriteAccessDenied = -6361,
  QRBErrorDisabledEventActivated = -6360,
  QRBErrorHostNameNotResolved = -6359,
  QRBErrorAddressNotResolved = -6358,
  QRBErrorUnknownAttributeName = -6357,
  QRBErrorInvalidAttributeValue = -6356,
  QRBErrorAttributeAccessFailed = -6355,
  QRBErrorInvalidDataType = -6354,
  QRBErrorInvalidHandle = -6353,
  QRBErrorInvalidDataHandle = -6352,
  QRBErrorInvalidBrowserHandle = -6351,
  QRBErrorInvalidDimensionCount = -6350,
  QRBErrorNotAnArray = -6349,
  QRBErrorInvalidArraySize = -6348,
  QRBErrorDataAttributeNotAvailable = -6347,
  QRBErrorInvalidConnectionAttribute = -6346,
  QRBErrorTimedOut = -6345,
  QRBErrorDataEmpty = -6344,
  QRBErrorNotOnRealTimeSystems = -6343,
  QRBErrorInCallback = -6342,
  QRBErrorMachineNotRegistered = -6341,
  QRBErrorDnsLookupFailed = -6340,
  QRBErrorServerUnreachable = -6339,
  QRBErrorServiceLookupFailed = -6338,
  QRBErrorProcessNotFound = -6337,
  QRBErrorURLNotResolved = -6336,
  QRBErrorSubscriptionFailed = -6335,
  QRBErrorNotAScalar = -6334,
  QRBErrorNotAStruct = -6333,
  QRBErrorInvalidPath = -6332,
  QRBErrorInvalidFolderName = -6331
} QRBError;

/* The message of a code; "" for one that is no error. It is constant: don't free it. */
QRB_API const char* QRBGetErrorDescription(int32_t code);

/* ---- The library ----------------------------------------------------------------------------- */

/* Disposes of every connection as QRBDispose does, gives queued writes a short time to leave, and
 * stops the network layer. A connect or flush in another thread ends with QRBErrorAborted. In a
 * callback it does nothing. */
QRB_API void QRBFinish(void);

/* Sends the queued writes of all connections and waits until the engines have taken them. Gives
 * QRBErrorTimedOut, or the reason why a write was lost. With QRBDoNotWait it only sends; a time-out
 * of 0 is not allowed. */
QRB_API QRBError QRBFlushAllConnections(int32_t timeout);

/* The system's id of the thread that last ran a callback; in a callback, of the calling thread. It
 * is 0 when there was none since the library started, or that thread has ended. */
QRB_API uint32_t QRBGetCallbackThreadId(void);

/* Frees a string that the library handed out. Accepts null. */
QRB_API void QRBFreeMemory(void* memory);

/* Moves the strings of a list to `strings` and frees the list. `count` is the count that came with
 * the list. An empty list needs no call, and gives QRBErrorInvalidArgument. */
QRB_API QRBError QRBHandleToStrings(QRBStringList list, char** strings, uint64_t count);

/* ---- Connections ----------------------------------------------------------------------------- */

typedef uint32_t QRBConnectionStatus;
enum { QRBStatusConnecting = 1, QRBStatusConnected = 2, QRBStatusDisconnected = 3 };

/* A value has arrived. The callback owns `data`. When the variable fails, the data is empty and its
 * quality says why. */
typedef void (*QRBDataCallback)(QRBConnection connection, QRBData data, void* context);

/* The status has changed since the connection was created; `error` is the reason for a loss. A lost
 * connection comes back by itself: the library dials again after 20 ms, and waits twice as long
 * after each attempt that fails or link that lasts less than 5 s, up to 1 s. */
typedef void (*QRBStatusCallback)(QRBConnection connection, QRBConnectionStatus status,
                                  QRBError error, void* context);

/* The engine has applied a buffered write, or it has failed. Once for each write, in order. */
typedef void (*QRBWriteCallback)(QRBConnection connection, QRBError result, void* context);

/* A value has entered a subscriber's buffer. Another thread must take it. */
typedef void (*QRBDataAvailableCallback)(QRBConnection connection, void* context);

/* The six functions below each connect to the variable at `url` and store the handle in
 * `*connection`. Callbacks are optional unless said otherwise, and are given `context`. Connecting
 * takes at least 10 ms, so a shorter time-out fails. When it fails, no callback has been called and
 * `*connection` is untouched. The usual reasons:
 *   QRBErrorInvalidNetworkVariableName   the URL is null or malformed
 *   QRBErrorItemDoesNotExist             the process has no such variable
 *   QRBErrorProcessNotFound              the process is missing or stopped
 *   QRBErrorServiceLookupFailed          no engine runs on the machine
 *   QRBErrorDnsLookupFailed, QRBErrorServerUnreachable, QRBErrorAccessDenied, QRBErrorTimedOut
 *
 * Each kind of connection has functions of its own, which give QRBErrorInvalidHandle for another
 * kind. */

/* Calls `onData` with the variable's current value, if it has one, and then with every new one. */
QRB_API QRBError QRBCreateSubscriber(const char* url, QRBDataCallback onData,
                                     QRBStatusCallback onStatus, void* context, int32_t timeout,
                                     void* reserved, QRBConnection* connection);

/* Keeps up to `bufferSize` values, at least 2, for QRBGetDataFromBuffer; a full buffer drops its
 * oldest. It takes 50 ms longer than the others, in which it waits for the current value. */
QRB_API QRBError QRBCreateBufferedSubscriber(const char* url, QRBStatusCallback onStatus,
                                             void* context, int32_t bufferSize, int32_t timeout,
                                             void* reserved, QRBConnection* connection);

/* For QRBRead. No values travel between reads. */
QRB_API QRBError QRBCreateReader(const char* url, QRBStatusCallback onStatus, void* context,
                                 int32_t timeout, void* reserved, QRBConnection* connection);

/* For QRBReadAsync. `onData` is required. */
QRB_API QRBError QRBCreateAsyncReader(const char* url, QRBDataCallback onData,
                                      QRBStatusCallback onStatus, void* context, int32_t timeout,
                                      void* reserved, QRBConnection* connection);

/* For QRBWrite. */
QRB_API QRBError QRBCreateWriter(const char* url, QRBStatusCallback onStatus, void* context,
                                 int32_t timeout, void* reserved, QRBConnection* connection);

/* For QRBPutDataInBuffer, with room for `bufferSize` values, at least 2. */
QRB_API QRBError QRBCreateBufferedWriter(const char* url, QRBWriteCallback onWritten,
                                         QRBStatusCallback onStatus, void* context,
                                         int32_t bufferSize, int32_t timeout, void* reserved,
                                         QRBConnection* connection);

/* Closes a connection. Once it has succeeded, none of the connection's callbacks is running or will
 * start. A call that waits on the connection in another thread ends with QRBErrorAborted. Writes
 * that were accepted are still sent. Accepts null. */
QRB_API QRBError QRBDispose(QRBConnection connection);

/* Waits for a value that is newer than the one this reader gave last: the first read gives the
 * current value, and a later one waits until the variable has been written again.
 * A TIME-OUT IS NO ERROR: the result is QRBSuccess and `*data` is null.
 * Reads of one reader take turns, and the time-out starts with the turn. */
QRB_API QRBError QRBRead(QRBConnection reader, int32_t timeout, QRBData* data);

/* Asks for one value, as QRBRead would give it, through the data callback. Requests add up. */
QRB_API QRBError QRBReadAsync(QRBConnection asyncReader);

/* Writes the value of `data` and waits until the engine has applied it; with QRBDoNotWait it only
 * queues it, and the engine may hold its answer for up to 5 ms to gather it with later ones (a
 * flush that waits asks for the answers at once): when the link is lost, such writes of the last
 * few milliseconds are reported lost though the engine may have applied them. After
 * QRBErrorTimedOut the write may still arrive. A write that was sent and then failed gives
 * QRBErrorUnexpected, whatever the reason; when the reason was a lost link, the engine may still
 * have applied it, or apply it once the link is back. Waiting writes of one writer take turns, and
 * the time-out starts with the turn. A value that takes more than 256 MiB, on the wire or once a
 * subscriber has decoded it, gives QRBErrorInvalidArgument and is not sent; the same holds for
 * QRBPutDataInBuffer. While more than 256 MiB of this program's writes wait to be sent to the
 * writer's engine, a write gives QRBErrorBufferFull at once and is not sent. */
QRB_API QRBError QRBWrite(QRBConnection writer, QRBData data, int32_t timeout);

/* Queues the value of `data`; it is sent unprompted and in order, after a loss of the connection
 * too. When the buffer is full, this looks for room every 10 ms until QRBErrorTimedOut, or with
 * QRBDoNotWait gives QRBErrorBufferFull at once. */
QRB_API QRBError QRBPutDataInBuffer(QRBConnection bufferedWriter, QRBData data, int32_t timeout);

typedef uint32_t QRBBufferStatus;
enum {
  QRBBufferNewValue = 1,
  QRBBufferNoValue = 2,    /* The buffer is empty and there is no value to repeat: no data. */
  QRBBufferStaleValue = 3, /* The buffer is empty: the data is the last value again. */
  QRBBufferValuesLost = 4  /* A new value, but some before it were dropped. */
};

/* Takes the oldest value from the buffer, without waiting. `status` is optional. The value that the
 * variable had on connecting is given only if no other has arrived since. */
QRB_API QRBError QRBGetDataFromBuffer(QRBConnection bufferedSubscriber, QRBData* data,
                                      QRBBufferStatus* status);

/* Replaces the callback that tells of each arrival; null removes it. It is given the connection's
 * context. A call of the old one that is already under way isn't waited for. */
QRB_API QRBError QRBInstallBufferedSubscriberOnDataCallback(QRBConnection bufferedSubscriber,
                                                            QRBDataAvailableCallback onAvailable);

/* An attribute that the connection's kind lacks, or one that can't be set, gives
 * QRBErrorInvalidConnectionAttribute. */
typedef int32_t QRBConnectionAttribute;
enum {
  QRBAttributeStatus = 0,         /* QRBConnectionStatus. */
  QRBAttributeError = 1,          /* QRBError: why it isn't connected. */
  QRBAttributeCurrentValue = 2,   /* QRBData, to be disposed of. Of a subscriber without buffer. */
  QRBAttributeBufferCapacity = 3, /* uint32_t. Of the buffered kinds. Can be set, to 2 or more. */
  QRBAttributeBufferCount = 4,    /* uint32_t: the values that wait. Of the buffered kinds. */
  QRBAttributeFlushAfterWrite = 5 /* uint32_t: 1, the default, if QRBWrite sends at once, 0 if it
                                     may gather writes. Of a writer without buffer. Can be set. */
};

/* `value` points to a variable of the attribute's type. */
QRB_API QRBError QRBGetConnectionAttribute(QRBConnection connection,
                                           QRBConnectionAttribute attribute, void* value);

/* The further argument is the value, an int32_t. */
QRB_API QRBError QRBSetConnectionAttribute(QRBConnection connection,
                                           QRBConnectionAttribute attribute, ...);
QRB_API QRBError QRBSetConnectionAttributeV(QRBConnection connection,
                                            QRBConnectionAttribute attribute, va_list arguments);

/* ---- Data: scalars, arrays and structs ------------------------------------------------------- */

/* A QRBData holds one value, and the quality, server error and timestamp that came with it.
 *
 * Each Create function stores a new handle in `*data`. Its Set twin replaces the value of a handle,
 * attributes included, and leaves it as it was when it fails. Reading never converts: a type other
 * than the value's gives QRBErrorInvalidDataType, and an empty value QRBErrorDataEmpty.
 *
 * A value from the network may be of a kind that has no type here, such as wide text. Reading it
 * gives QRBErrorInvalidDataType, but it can be written on. No value holds 4 GiB or more, nor more
 * than 128 levels of values within values. */

typedef uint32_t QRBDataType;
enum {
  /*                      in memory   as a further argument */
  QRBTypeEmpty = 0,   /*              none */
  QRBTypeInt8 = 1,    /*  int8_t      int */
  QRBTypeInt16 = 2,   /*  int16_t     int */
  QRBTypeInt32 = 3,   /*  int32_t     int */
  QRBTypeInt64 = 4,   /*  int64_t     int64_t */
  QRBTypeUInt8 = 5,   /*  uint8_t     int */
  QRBTypeUInt16 = 6,  /*  uint16_t    int */
  QRBTypeUInt32 = 7,  /*  uint32_t    uint32_t */
  QRBTypeUInt64 = 8,  /*  uint64_t    uint64_t */
  QRBTypeBool = 9,    /*  uint8_t     int, of which the low byte counts */
  QRBTypeSingle = 10, /*  float       double */
  QRBTypeDouble = 11, /*  double      double */
  QRBTypeString = 12, /*  char*       const char*; null stands for "" */
  QRBTypeStruct = 13
};

/* Unlike QRBDispose, it doesn't accept null. */
QRB_API QRBError QRBDisposeData(QRBData data);

/* The type, for an array that of its elements, and the number of dimensions, which is 0 for all but
 * an array. Both outs are optional. A waveform gives QRBErrorInvalidDataType: ask
 * QRBGetDataWaveformState first. */
QRB_API QRBError QRBGetDataType(QRBData data, QRBDataType* type, uint32_t* dimensionCount);

/* The further argument is the value, and must be of the C type in the table above: 1.0, not 1.
 * QRBTypeEmpty creates an empty value, but doesn't change an existing one. */
QRB_API QRBError QRBCreateScalarDataValue(QRBData* data, QRBDataType type, ...);
QRB_API QRBError QRBCreateScalarDataValueV(QRBData* data, QRBDataType type, va_list arguments);
QRB_API QRBError QRBSetScalarDataValue(QRBData data, QRBDataType type, ...);
QRB_API QRBError QRBSetScalarDataValueV(QRBData data, QRBDataType type, va_list arguments);

/* `value` points to a variable of the type; a Bool is 1 or 0, and a string a copy to be freed. An
 * array or struct gives QRBErrorNotAScalar. */
QRB_API QRBError QRBGetScalarDataValue(QRBData data, QRBDataType type, void* value);

/* `elements` holds as many as the product of the `dimensionCount` sizes, of any type but Empty and
 * Struct; it isn't null even when that is 0. No dimensions give QRBErrorInvalidDimensionCount. A
 * size, or a total of elements or bytes, beyond 32 bits gives QRBErrorInvalidArraySize. */
QRB_API QRBError QRBCreateArrayDataValue(QRBData* data, QRBDataType type, const void* elements,
                                         uint64_t dimensionCount, const uint64_t* sizes);
QRB_API QRBError QRBSetArrayDataValue(QRBData data, QRBDataType type, const void* elements,
                                      uint64_t dimensionCount, const uint64_t* sizes);

/* The size of each dimension. Gives QRBErrorNotAnArray, or QRBErrorInvalidDimensionCount unless
 * `dimensionCount` is the array's. */
QRB_API QRBError QRBGetArrayDataDimensions(QRBData data, uint64_t dimensionCount, uint64_t* sizes);

/* Copies all the elements; each string is a copy to be freed. Gives QRBErrorNotAnArray, for an
 * empty value too, or QRBErrorInvalidArraySize unless `count` is the product of the sizes. A count
 * of 0 is not allowed: an array without elements needs no call. A Bool element is the byte that was
 * written, and true unless it is 0. A received array of structs can't be read. */
QRB_API QRBError QRBGetArrayDataValue(QRBData data, QRBDataType type, void* elements,
                                      uint64_t count);

/* A struct of copies of the values of `count` handles, with their attributes: 1 to 65535, and
 * none of them empty. A field has no name, and no quality or timestamp. */
QRB_API QRBError QRBCreateStructDataValue(QRBData* data, const QRBData* fields, uint64_t count);
QRB_API QRBError QRBSetStructDataValue(QRBData data, const QRBData* fields, uint64_t count);

/* Any other value gives QRBErrorNotAStruct. */
QRB_API QRBError QRBGetNumberOfStructFields(QRBData data, uint16_t* count);

/* A new handle for each field. `count` must be the number of fields. */
QRB_API QRBError QRBGetStructFields(QRBData data, QRBData* fields, uint64_t count);

/* ---- Data: waveforms ------------------------------------------------------------------------- */

/* A waveform is a run of samples of one numeric type (not Bool), the time `t0` of the first, the
 * step `dt` in seconds, and a value of any kind as its attributes. A count or capacity beyond 32
 * bits gives QRBErrorInvalidArraySize; where it is 0, its buffer may be null. A value of another
 * kind than the function is for gives QRBErrorInvalidDataType. */

typedef struct QRBAbsTime {
  uint64_t fraction; /* In units of 2^-64 s. */
  int64_t seconds;   /* Since 1904-01-01 00:00 UTC. */
} QRBAbsTime;

typedef uint32_t QRBWaveformState;
enum { QRBWaveformNone = 0, QRBWaveformSingle = 1, QRBWaveformArray = 2 };

/* Works on any value. */
QRB_API QRBError QRBGetDataWaveformState(QRBData data, QRBWaveformState* state);

/* `attributes` is optional, but must not be empty. */
QRB_API QRBError QRBCreateWaveformDataValue(QRBData* data, QRBDataType type, uint64_t sampleCount,
                                            const void* samples, const QRBAbsTime* t0, double dt,
                                            QRBData attributes);
QRB_API QRBError QRBSetWaveformDataValue(QRBData data, QRBDataType type, uint64_t sampleCount,
                                         const void* samples, const QRBAbsTime* t0, double dt,
                                         QRBData attributes);

/* The type and number of a waveform's samples. */
QRB_API QRBError QRBGetWaveformDataInfo(QRBData data, QRBDataType* type, uint64_t* sampleCount);

/* Copies as many samples as there are, up to `capacity`. `*attributes` is always a new handle to be
 * disposed of, also when the waveform has none: its value then has no type, and no attributes. */
QRB_API QRBError QRBGetWaveformDataValue(QRBData data, QRBDataType type, uint64_t capacity,
                                         void* samples, QRBAbsTime* t0, double* dt,
                                         QRBData* attributes);

/* An array of `count` waveforms of one type, from arrays with an entry for each. `attributes` is
 * optional, as are its entries; with a count of 0 so are all the arrays. */
QRB_API QRBError QRBCreateWaveformsDataValue(QRBData* data, uint64_t count, QRBDataType type,
                                             const uint64_t* sampleCounts,
                                             const void* const* samples, const QRBAbsTime* t0s,
                                             const double* dts, const QRBData* attributes);
QRB_API QRBError QRBSetWaveformsDataValue(QRBData data, uint64_t count, QRBDataType type,
                                          const uint64_t* sampleCounts, const void* const* samples,
                                          const QRBAbsTime* t0s, const double* dts,
                                          const QRBData* attributes);

/* The number of waveforms in an array, and the type of their samples. */
QRB_API QRBError QRBGetWaveformsDataInfo(QRBData data, uint64_t* count, QRBDataType* type);

/* The number of samples of each. `count` must be the number of waveforms, and not 0. */
QRB_API QRBError QRBGetWaveformsDataCounts(QRBData data, uint64_t count, uint64_t* sampleCounts);

/* QRBGetWaveformDataValue for each. `count` must be the number of waveforms, and not 0. A failure
 * may have written samples and times already. */
QRB_API QRBError QRBGetWaveformsDataValues(QRBData data, uint64_t count, QRBDataType type,
                                           const uint64_t* capacities, void* const* samples,
                                           QRBAbsTime* t0s, double* dts, QRBData* attributes);

/* ---- Data: attributes ------------------------------------------------------------------------ */

/* A value can carry named attributes, which are values themselves and travel with it. A name is
 * never empty, and its case matters. An empty value, or a scalar other than Int64 and UInt64, may
 * have no place for attributes until one is set: getting, checking, deleting and listing then give
 * QRBErrorDataAttributeNotAvailable. A single waveform carries one named "_KQ_MDT" from the start;
 * the `attributes` that it was created with are not among these. */

/* Adds or replaces an attribute with a copy of `value`, which must not be empty. Empty `data`
 * becomes a mere carrier of attributes, and has no type from then on. */
QRB_API QRBError QRBSetDataAttribute(QRBData data, const char* name, QRBData value);

/* A new handle with the attribute's value. A name that isn't there gives QRBErrorUnexpected: ask
 * QRBCheckDataAttribute first. */
QRB_API QRBError QRBGetDataAttribute(QRBData data, const char* name, QRBData* value);

/* `*exists` becomes 1 or 0. */
QRB_API QRBError QRBCheckDataAttribute(QRBData data, const char* name, uint32_t* exists);

/* A name that isn't there is no error. */
QRB_API QRBError QRBDeleteDataAttribute(QRBData data, const char* name);

/* Works on any value. */
QRB_API QRBError QRBGetNumberOfDataAttributes(QRBData data, uint64_t* count);

/* Copies of the names, newest first, each to be freed. `capacity` must not be 0; one that is too
 * small gives QRBErrorInvalidArraySize. */
QRB_API QRBError QRBGetDataAttributeNames(QRBData data, char** names, uint64_t capacity);

/* ---- Data: quality and time ------------------------------------------------------------------ */

/* A set of conditions. Those marked + leave the value usable. */
typedef uint64_t QRBQuality;
#define QRBQualityGood UINT64_C(0)
#define QRBQualityStale (UINT64_C(1) << 0)
#define QRBQualitySensorFailure (UINT64_C(1) << 1)
#define QRBQualityDeviceError (UINT64_C(1) << 2)
#define QRBQualityServerFailure (UINT64_C(1) << 3)
#define QRBQualityCommunicationFailure (UINT64_C(1) << 4)
#define QRBQualityNonexistent (UINT64_C(1) << 5)
#define QRBQualityNoKnownValue (UINT64_C(1) << 6)
#define QRBQualityInactive (UINT64_C(1) << 7)
#define QRBQualityForced (UINT64_C(1) << 8)       /* + */
#define QRBQualityLowLimited (UINT64_C(1) << 9)   /* + */
#define QRBQualityHighLimited (UINT64_C(1) << 10) /* + */
#define QRBQualityConstant (UINT64_C(1) << 11)    /* + */
#define QRBQualitySensorInaccurate (UINT64_C(1) << 12)
#define QRBQualityEULimitsExceeded (UINT64_C(1) << 13)
#define QRBQualitySubnormal (UINT64_C(1) << 14)
#define QRBQualityMathException (UINT64_C(1) << 15)
#define QRBQualityCommLinkFailure (UINT64_C(1) << 16)
#define QRBQualityConnecting (UINT64_C(1) << 17)
#define QRBQualityDNSFailure (UINT64_C(1) << 18)
#define QRBQualityHostUnreachable (UINT64_C(1) << 19)
#define QRBQualityServiceLookupFailure (UINT64_C(1) << 20)
#define QRBQualityDisconnected (UINT64_C(1) << 21)
#define QRBQualityProcessFailure (UINT64_C(1) << 22)
#define QRBQualityResolveURLFailure (UINT64_C(1) << 23)
#define QRBQualityAccessDenied (UINT64_C(1) << 24)
#define QRBQualityInvalidURL (UINT64_C(1) << 25)
#define QRBQualityAppDefined1 (UINT64_C(1) << 26)
#define QRBQualityAppDefined2 (UINT64_C(1) << 27)
#define QRBQualityAppDefined3 (UINT64_C(1) << 28)
#define QRBQualityInAlarm (UINT64_C(1) << 29) /* + */
#define QRBQualitySubscriptionFailure (UINT64_C(1) << 30)
#define QRBQualityClientReadBufferFull (UINT64_C(1) << 32)        /* + */
#define QRBQualityClientReadBufferOverflowed (UINT64_C(1) << 33)  /* + Values were dropped. */
#define QRBQualityServerWriteBufferFull (UINT64_C(1) << 34)       /* + */
#define QRBQualityServerWriteBufferOverflowed (UINT64_C(1) << 35) /* + Values were dropped. */
#define QRBQualityNetworkBuffersFull (UINT64_C(1) << 36)          /* + */

/* These three give QRBNotPresent for data that came without the item, as all data that the caller
 * creates does; what they store then means nothing. A timestamp counts units of 100 ns since
 * 1601-01-01 00:00 UTC. */
QRB_API QRBError QRBGetDataQuality(QRBData data, QRBQuality* quality);
QRB_API QRBError QRBGetDataServerError(QRBData data, uint32_t* serverError);
QRB_API QRBError QRBGetDataUTCTimestamp(QRBData data, uint64_t* timestamp);

/* `*usable` becomes 1 if a value of this quality can be used, else 0. */
QRB_API QRBError QRBCheckDataQuality(QRBQuality quality, uint32_t* usable);

/* The conditions in words, or "good", to be freed. A null or empty separator stands for "; ". */
QRB_API QRBError QRBGetDataQualityDescription(QRBQuality quality, const char* separator,
                                              char** description);

/* A timestamp's date and time in UTC, to the millisecond; month and day count from 1. Every out is
 * optional. A timestamp beyond the calendar gives QRBErrorInvalidArgument. */
QRB_API QRBError QRBGetTimestampInfo(uint64_t timestamp, uint32_t* year, uint32_t* month,
                                     uint32_t* day, uint32_t* hour, uint32_t* minute,
                                     double* seconds);

/* ---- Browsing -------------------------------------------------------------------------------- */

typedef uint32_t QRBItemType;
enum {
  QRBItemUnknown = 0,
  QRBItemMachine = 1,
  QRBItemProcess = 2,
  QRBItemFolder = 4,
  QRBItemVariable = 7,
  /* Kinds that only other servers than Hoskel's engine have. */
  QRBItemForeignVariable = 8,
  QRBItemForeignNode = 17
};

/* A browser holds one listing at a time. */
QRB_API QRBError QRBCreateBrowser(QRBBrowser* browser);

/* Waits for a call on the browser that another thread is making. Doesn't accept null. */
QRB_API QRBError QRBDisposeBrowser(QRBBrowser browser);

/* Fetches the listing of `path`: this machine and the registered ones for null or "", the running
 * processes for \\machine, and the folders and variables for \\machine\process or a folder in it.
 * A listing of more than 1,048,576 items, or of more than 512 MiB of names and values, gives
 * QRBErrorCacheOverflow; one that isn't whole 30 s after the call gives QRBErrorTimedOut. */
QRB_API QRBError QRBBrowse(QRBBrowser browser, const char* path);

/* Takes the listing's next item and gives QRBItemFound, or QRBSuccess when none is left.
 *   name     to be freed; quoted where needed, so that it can be appended to the path
 *   isLeaf   1 if there is nothing to browse below the item, else 0
 *   type     optional
 *   data     optional: a variable's value, to be disposed of; null for an item that has none
 * Without an item, and after a failure, all of them are null or 0. */
QRB_API QRBError QRBBrowseNextItem(QRBBrowser browser, char** name, uint32_t* isLeaf,
                                   QRBItemType* type, QRBData* data);

/* Add a machine to those that browsing lists, for all programs of this user, and remove it again.
 * A null or empty name gives QRBErrorInvalidMachineName, and a registration that can't be stored
 * QRBErrorMachineNotRegistered. Removing a machine that isn't registered is no error. */
QRB_API QRBError QRBRegisterMachine(const char* machine);
QRB_API QRBError QRBUnregisterMachine(const char* machine);
QRB_API QRBError QRBGetRegisteredMachines(QRBStringList* machines, uint32_t* count);

/* ---- Configuration: processes ---------------------------------------------------------------- */

/* The functions from here on work on this machine's configuration, which the engine makes when it
 * first starts on the machine; from then on they work whether it runs or not. On Linux they find
 * the configuration, and the engine, through HOSKEL_HOME, so every program of a machine must have
 * the engine's HOSKEL_HOME (and HOSKEL_PORT, for its connections). A change is stored, whole or not
 * at all, when the function returns. Creating what exists gives QRBErrorDuplicate; using what
 * doesn't, QRBErrorItemDoesNotExist. A configuration that can't be opened, as before the engine's
 * first start, under another HOSKEL_HOME or one that the program may not write, or that another
 * program holds for 10 s, gives QRBErrorUnexpected. An answer to a question is 1 or 0. */

/* Whether this machine's engine runs. */
QRB_API QRBError QRBVariableEngineIsRunning(uint32_t* running);

/* A process is a named group of variables, served while it is started. Its name is not empty, has
 * no '\' or '/' and is none of "system", "yb" and "gx"; else QRBErrorInvalidProcessName. These
 * functions take it as it stands: a full stop or a quote is part of the name. */

/* The new process is stopped. Names that begin with "KQ_" are reserved too, except "KQ_TRVX_". */
QRB_API QRBError QRBNewProcess(const char* process);

/* Deletes its folders and variables too. */
QRB_API QRBError QRBDeleteProcess(const char* process);

QRB_API QRBError QRBStartProcess(const char* process);
QRB_API QRBError QRBStopProcess(const char* process);

/* Whether it is started, which it stays while the engine isn't running. */
QRB_API QRBError QRBProcessIsRunning(const char* process, uint32_t* running);

QRB_API QRBError QRBProcessExists(const char* process, uint32_t* exists);

/* The names of all processes, started or not. */
QRB_API QRBError QRBGetProcesses(QRBStringList* processes, uint32_t* count);

/* ---- Configuration: folders and variables ---------------------------------------------------- */

/* `path` is the parent: "process" or "process\folder\...". An empty or malformed one gives
 * QRBErrorInvalidPath, and one that names a machine or begins with a single '\' or with ".."
 * QRBErrorInvalidArgument. An empty name gives QRBErrorInvalidFolderName or
 * QRBErrorInvalidNetworkVariableName. Names are stored and listed as they are given, oldest first.
 * A name in quotes means the node of exactly that name or, if there is none, the one without the
 * quotes. A folder never counts as a variable, nor a variable as a folder. */

/* REPLACES a variable of that name. */
QRB_API QRBError QRBNewFolder(const char* path, const char* folder);

/* Deletes what is in it too. */
QRB_API QRBError QRBDeleteFolder(const char* path, const char* folder);

/* A parent that doesn't exist is no error. */
QRB_API QRBError QRBFolderExists(const char* path, const char* folder, uint32_t* exists);

/* The names of the folders directly in `path`. */
QRB_API QRBError QRBGetFolders(const char* path, QRBStringList* folders, uint32_t* count);

/* The new variable takes values of any type, and has none yet. */
QRB_API QRBError QRBNewVariable(const char* path, const char* variable);

/* Creates `count` variables, at least one, in one step, which is much faster than singly. The last
 * two arguments are the attributes of those names; 0 for none. A name that is taken is no error: a
 * variable loses its old attributes, and a folder is REPLACED with all that it holds. */
QRB_API QRBError QRBNewVariableCollection(const char* path, uint64_t count,
                                          const char* const* variables, uint32_t bufferCount,
                                          int32_t flag);

QRB_API QRBError QRBDeleteVariable(const char* path, const char* variable);

/* A parent that doesn't exist is no error. */
QRB_API QRBError QRBVariableExists(const char* path, const char* variable, uint32_t* exists);

/* The names of the variables directly in `path`. */
QRB_API QRBError QRBGetVariables(const char* path, QRBStringList* variables, uint32_t* count);

/* Hoskel's engine acts on the initial value. The others are stored for whoever reads them. */
typedef uint32_t QRBVariableAttribute;
enum {
  QRBVariableBufferCount = 1,  /* uint32_t: how many values a server is to buffer; 0 for none. */
  QRBVariableFlag = 2,         /* uint32_t: 0, or 1 for any other number. */
  QRBVariableInitialValue = 3, /* QRBData: the value that it has until it is written. */
  QRBVariableText = 4          /* char*. */
};

/* `value` points to a variable of the attribute's type, which becomes 0 or null if the attribute
 * isn't set. Data is to be disposed of, and a string to be freed. A stored value that doesn't
 * convert to the type gives QRBErrorInvalidAttributeValue. */
QRB_API QRBError QRBGetVariableAttribute(const char* path, const char* variable,
                                         QRBVariableAttribute attribute, void* value);

/* The further argument is the value. Null data or a null string removes the attribute; pass it as
 * a pointer, not as a plain 0. Of data only the value is kept. The limits that go with a buffer
 * count are fitted to the initial value, so set that first. Calls for different attributes at the
 * same time, from threads or programs, all take effect. */
QRB_API QRBError QRBSetVariableAttribute(const char* path, const char* variable,
                                         QRBVariableAttribute attribute, ...);
QRB_API QRBError QRBSetVariableAttributeV(const char* path, const char* variable,
                                          QRBVariableAttribute attribute, va_list arguments);

/* NOLINTEND(modernize-use-using) */

#ifdef __cplusplus
}
#endif

#endif
