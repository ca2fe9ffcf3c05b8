#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/data/DataText.h"
#include "client/data/QuarnData.h"
#include "hoskel.h"

namespace kq::test {

// What an out holds before a call, to show whether the call wrote it.
template <class Pointer>
Pointer Untouched() {
  static uint64_t somewhere = 0;
  return reinterpret_cast<Pointer>(&somewhere);
}

// Makes handles, disposes of them, and checks that the test has left no others.
class DataTest : public testing::Test {
 protected:
  static constexpr QRBAbsTime kT0{.fraction = 7, .seconds = -5};

  void TearDown() override {
    for (QRBData data : kept_) EXPECT_EQ(QRBDisposeData(data), QRBSuccess);
    EXPECT_EQ(client::DataHandles::count(), handlesAtStart_);
  }

  QRBData keep(QRBData data) { return kept_.emplace_back(data); }

  template <class Create, class... Arguments>
  QRBData make(Create create, Arguments... arguments) {
    QRBData data = nullptr;
    EXPECT_EQ(create(&data, arguments...), QRBSuccess);
    return keep(data);
  }

  QRBData empty() { return make(QRBCreateScalarDataValue, QRBTypeEmpty); }

  template <class T>
  QRBData scalar(QRBDataType type, T value) {
    return make(QRBCreateScalarDataValue, type, value);
  }

  QRBData array(QRBDataType type, const void* elements, const std::vector<uint64_t>& sizes) {
    return make(QRBCreateArrayDataValue, type, elements, sizes.size(), sizes.data());
  }

  QRBData structOf(const std::vector<QRBData>& fields) {
    return make(QRBCreateStructDataValue, fields.data(), fields.size());
  }

  QRBData waveform(const std::vector<double>& samples, QRBData attributes = nullptr) {
    return make(QRBCreateWaveformDataValue, QRBTypeDouble, samples.size(), samples.data(), &kT0,
                0.5, attributes);
  }

  // As a connection delivers it.
  template <class... Arguments>
  QRBData received(Arguments&&... arguments) {
    return keep(client::DataHandles::add(client::QuarnData(std::forward<Arguments>(arguments)...)));
  }

 private:
  const size_t handlesAtStart_ = client::DataHandles::count();
  std::vector<QRBData> kept_;
};

}  // namespace kq::test
