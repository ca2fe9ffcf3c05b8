/*
 * Wraps the library's create, write and read calls so that a test gets an owning handle or an
 * exception. The creating functions all go through Connect, which adds the common time-out, and
 * the recorder, if there is one, becomes the context of the callbacks.
 */
#include "system/Connections.h"

namespace kq::test {
namespace {

// `arguments` are those between the URL and the time-out.
template <class Create, class... Arguments>
Connection Connect(Create create, const std::string& url, Arguments... arguments) {
  // BufferedSubscriber, for example, becomes create(url, status callback, recorder, size,
  // kPatience, nullptr, out): `arguments` have to follow the library's own order.
  return Make<Connection>([&](QRBConnection* out) {
    return create(url.c_str(), arguments..., kPatience, nullptr, out);
  });
}

QRBStatusCallback OnStatus(const Recorder* recorder) {
  // The callbacks get the recorder as their context, so without one there must be no callback
  // either.
  return recorder ? Recorder::onStatus : nullptr;
}

}  // namespace

Connection Subscriber(const std::string& url, Recorder* recorder) {
  return Connect(QRBCreateSubscriber, url, recorder ? Recorder::onData : nullptr,
                 OnStatus(recorder), recorder);
}

Connection BufferedSubscriber(const std::string& url, int32_t size, Recorder* recorder) {
  return Connect(QRBCreateBufferedSubscriber, url, OnStatus(recorder), recorder, size);
}

Connection Reader(const std::string& url, Recorder* recorder) {
  return Connect(QRBCreateReader, url, OnStatus(recorder), recorder);
}

Connection AsyncReader(const std::string& url, Recorder* recorder) {
  return Connect(QRBCreateAsyncReader, url, Recorder::onData, Recorder::onStatus, recorder);
}

Connection Writer(const std::string& url, Recorder* recorder) {
  return Connect(QRBCreateWriter, url, OnStatus(recorder), recorder);
}

Connection BufferedWriter(const std::string& url, int32_t size, Recorder* recorder) {
  return Connect(QRBCreateBufferedWriter, url, recorder ? Recorder::onWritten : nullptr,
                 OnStatus(recorder), recorder, size);
}

void Write(const Connection& writer, double value) {
  // The temporary made by Number lives until QRBWrite has returned.
  Must(QRBWrite(writer.get(), Number(value).get(), kPatience));
}

void Put(const Connection& bufferedWriter, double value) {
  Must(QRBPutDataInBuffer(bufferedWriter.get(), Number(value).get(), kPatience));
}

Data Read(const Connection& reader, int32_t timeout) {
  return Make<Data>([&](QRBData* out) { return QRBRead(reader.get(), timeout, out); });
}

Taken Take(const Connection& bufferedSubscriber) {
  Taken taken;
  // One call fills both the data and its status, so the two belong to the same value.
  taken.data = Make<Data>([&](QRBData* out) {
    return QRBGetDataFromBuffer(bufferedSubscriber.get(), out, &taken.status);
  });
  return taken;
}

}  // namespace kq::test
