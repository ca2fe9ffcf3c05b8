#include <memory>

#include "client/ExportFrame.h"
#include "client/Names.h"
#include "client/connections/NVAsyncReader.h"
#include "client/connections/NVBufferedSubscriber.h"
#include "client/connections/NVBufferedWriter.h"
#include "client/connections/NVReader.h"
#include "client/connections/NVSubscriber.h"
#include "client/connections/NVWriter.h"
#include "hoskel.h"

using namespace kq::client;

namespace {

// The arguments that all creating exports share.
struct ConnectArguments {
  const char* url;
  int32_t timeout;
  void* reserved;
  QRBConnection* connection;
  int32_t bufferSize = 0;
  bool othersAreValid = true;
};

template <class Kind, class... Arguments>
QRBError Create(const ConnectArguments& given, Arguments... arguments) {
  return BlockingExport([&] {
    Require(!IsNullOrEmpty(given.url), QRBErrorInvalidNetworkVariableName);
    Require(given.othersAreValid && given.connection && !given.reserved);
    std::make_shared<Kind>(arguments...)
        ->connect(given.url, given.timeout, given.bufferSize, *given.connection);
  });
}

template <class Kind>
Kind& As(const std::shared_ptr<QuarnEndPoint>& connection) {
  auto* const ofKind = dynamic_cast<Kind*>(connection.get());
  if (!ofKind) throw QRBErrorInvalidHandle;
  return *ofKind;
}

// A copy, so that the handle isn't locked while a write waits.
VarData ValueOf(QRBData data) { return CheckDataHandle(data)->value(); }

}  // namespace

QRBError QRBCreateSubscriber(const char* url, QRBDataCallback onData, QRBStatusCallback onStatus,
                             void* context, int32_t timeout, void* reserved,
                             QRBConnection* connection) {
  return Create<NVSubscriber>({url, timeout, reserved, connection}, onData, onStatus, context);
}

QRBError QRBCreateBufferedSubscriber(const char* url, QRBStatusCallback onStatus, void* context,
                                     int32_t bufferSize, int32_t timeout, void* reserved,
                                     QRBConnection* connection) {
  return Create<NVBufferedSubscriber>(
      {url, timeout, reserved, connection, bufferSize, bufferSize >= kMinBufferSize}, onStatus,
      context);
}

QRBError QRBCreateReader(const char* url, QRBStatusCallback onStatus, void* context,
                         int32_t timeout, void* reserved, QRBConnection* connection) {
  return Create<NVReader>({url, timeout, reserved, connection}, onStatus, context);
}

QRBError QRBCreateAsyncReader(const char* url, QRBDataCallback onData, QRBStatusCallback onStatus,
                              void* context, int32_t timeout, void* reserved,
                              QRBConnection* connection) {
  return Create<NVAsyncReader>({url, timeout, reserved, connection, 0, onData != nullptr}, onData,
                               onStatus, context);
}

QRBError QRBCreateWriter(const char* url, QRBStatusCallback onStatus, void* context,
                         int32_t timeout, void* reserved, QRBConnection* connection) {
  return Create<NVWriter>({url, timeout, reserved, connection}, onStatus, context);
}

QRBError QRBCreateBufferedWriter(const char* url, QRBWriteCallback onWritten,
                                 QRBStatusCallback onStatus, void* context, int32_t bufferSize,
                                 int32_t timeout, void* reserved, QRBConnection* connection) {
  return Create<NVBufferedWriter>(
      {url, timeout, reserved, connection, bufferSize, bufferSize >= kMinBufferSize}, onWritten,
      onStatus, context);
}

QRBError QRBDispose(QRBConnection connection) {
  return BlockingExport([&] {
    if (connection) Require(CheckConnectionHandle(connection)->close(), QRBErrorInvalidHandle);
  });
}

QRBError QRBRead(QRBConnection reader, int32_t timeout, QRBData* data) {
  return BlockingExport([&] {
    Require(data != nullptr);
    *data = As<NVReader>(CheckConnectionHandle(reader)).read(timeout);
  });
}

QRBError QRBReadAsync(QRBConnection asyncReader) {
  return BlockingExport(
      [&] { As<NVAsyncReader>(CheckConnectionHandle(asyncReader)).requestRead(); });
}

QRBError QRBWrite(QRBConnection writer, QRBData data, int32_t timeout) {
  return BlockingExport([&] {
    const auto connection = CheckConnectionHandle(writer);
    const VarData value = ValueOf(data);
    As<NVWriter>(connection).write(value, timeout);
  });
}

QRBError QRBPutDataInBuffer(QRBConnection bufferedWriter, QRBData data, int32_t timeout) {
  return BlockingExport([&] {
    const auto connection = CheckConnectionHandle(bufferedWriter);
    const VarData value = ValueOf(data);
    As<NVBufferedWriter>(connection).put(value, timeout);
  });
}

QRBError QRBGetDataFromBuffer(QRBConnection bufferedSubscriber, QRBData* data,
                              QRBBufferStatus* status) {
  return BlockingExport([&] {
    Require(data != nullptr);
    const auto taken =
        As<NVBufferedSubscriber>(CheckConnectionHandle(bufferedSubscriber)).getFromBuffer();
    *data = taken.data;
    if (status) *status = taken.status;
  });
}

QRBError QRBInstallBufferedSubscriberOnDataCallback(QRBConnection bufferedSubscriber,
                                                    QRBDataAvailableCallback onAvailable) {
  return BlockingExport([&] {
    As<NVBufferedSubscriber>(CheckConnectionHandle(bufferedSubscriber))
        .setDataCallback(onAvailable);
  });
}

QRBError QRBGetConnectionAttribute(QRBConnection connection, QRBConnectionAttribute attribute,
                                   void* value) {
  const auto body = [&] {
    Require(value != nullptr);
    CheckConnectionHandle(connection)->getAttribute(attribute, value);
  };
  return attribute == QRBAttributeBufferCount ? Export(body) : BlockingExport(body);
}

QRBError QRBSetConnectionAttribute(QRBConnection connection, QRBConnectionAttribute attribute,
                                   ...) {
  va_list arguments;
  va_start(arguments, attribute);
  const QRBError result = QRBSetConnectionAttributeV(connection, attribute, arguments);
  va_end(arguments);
  return result;
}

QRBError QRBSetConnectionAttributeV(QRBConnection connection, QRBConnectionAttribute attribute,
                                    va_list arguments) {
  const int32_t value = va_arg(arguments, int32_t);
  return BlockingExport([&] { CheckConnectionHandle(connection)->setAttribute(attribute, value); });
}
