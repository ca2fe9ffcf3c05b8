/*
 * Fills a new folder with variables and keeps a subscriber on each until the Crowd is destroyed.
 * The constructor creates the variables in one call, shares the connecting among threads, and
 * returns once as many values have arrived as there are variables. OnValue counts them in
 * arrivals_, whose address every subscriber carries as its context.
 */
#include "Crowd.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "Plant.h"
#include "Workload.h"

namespace kq::bench {
namespace {

constexpr uint32_t kConnectingThreads = 16;

void OnValue(QRBConnection, QRBData data, void* context) {
  QRBDisposeData(data);
  static_cast<Arrivals*>(context)->add(1);
}

}  // namespace

Crowd::Crowd(const char* process, const std::string& folder, uint32_t count) {
  Must(QRBNewFolder(process, folder.c_str()));
  const std::string path = std::string(process) + '\\' + folder;
  std::vector<std::string> names;
  for (uint32_t number = 0; number < count; ++number) names.push_back("v" + std::to_string(number));
  std::vector<const char*> pointers;
  for (const auto& name : names) pointers.push_back(name.c_str());
  Must(QRBNewVariableCollection(path.c_str(), count, pointers.data(), 0, 0));

  // Connecting takes a while, most of it waiting, so connections are made side by side.
  std::vector<std::vector<QRBConnection>> made(kConnectingThreads);
  // One slot per thread, so no lock is needed. An exception that escaped a thread would end the
  // program.
  std::vector<std::exception_ptr> failures(kConnectingThreads);
  {
    // The end of this block joins the threads, and only then are their results read.
    std::vector<std::jthread> threads;
    for (uint32_t thread = 0; thread < kConnectingThreads; ++thread)
      threads.emplace_back([&, thread] {
        try {
          // Of 40 variables, thread 3 takes 3, 19 and 35.
          for (uint32_t number = thread; number < count; number += kConnectingThreads)
            made[thread].push_back(connect(path + '\\' + names[number]));
        } catch (...) {
          failures[thread] = std::current_exception();
        }
      });
  }
  for (const auto& connections : made)
    subscribers_.insert(subscribers_.end(), connections.begin(), connections.end());
  for (const auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
  if (!arrivals_.waitFor(count)) throw std::runtime_error("a subscriber had no value");
}

// Gives the variable a value of its own through a writer, which then goes, and subscribes to it.
QRBConnection Crowd::connect(const std::string& path) {
  const std::string url = R"(\\localhost\)" + path;
  QRBData value = nullptr;
  Must(QRBCreateScalarDataValue(&value, QRBTypeDouble, 1.0));
  QRBConnection writer = nullptr;
  Must(QRBCreateWriter(url.c_str(), nullptr, nullptr, kTimeout, nullptr, &writer));
  // Written before the subscriber exists, so there is already a value for it to receive.
  Must(QRBWrite(writer, value, kTimeout));
  Must(QRBDispose(writer));
  QRBDisposeData(value);
  QRBConnection subscriber = nullptr;
  Must(QRBCreateSubscriber(url.c_str(), OnValue, nullptr, &arrivals_, kTimeout, nullptr,
                           &subscriber));
  return subscriber;
}

Crowd::~Crowd() {
  // arrivals_ still exists here, as members are destroyed after this body.
  for (QRBConnection subscriber : subscribers_) QRBDispose(subscriber);
}

}  // namespace kq::bench
