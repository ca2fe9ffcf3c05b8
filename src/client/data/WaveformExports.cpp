/*
 * Offers waveforms, single or in arrays, through plain functions that return a QRBError. Each
 * checks its pointers inside Export, then either passes CreateData or SetData a lambda that fills
 * a QuarnData, or calls a reader on what CopyOfData returns. The checks have to come first,
 * because the QuarnData methods take many times and results by reference, and a null pointer must
 * not be dereferenced for them. To read values, a caller asks for the type and counts first,
 * provides buffers to match and then fetches the samples.
 */
#include "client/ExportFrame.h"
#include "client/data/DataExport.h"

using namespace kq::client;

// Data that holds no waveform is not an error here: the answer is QRBWaveformNone. That makes this
// the call to choose between the single and the array functions.
QRBError QRBGetDataWaveformState(QRBData data, QRBWaveformState* state) {
  return Export([&] {
    Require(state);
    *state = CopyOfData(data).waveformState();
  });
}

QRBError QRBCreateWaveformDataValue(QRBData* data, QRBDataType type, uint64_t sampleCount,
                                    const void* samples, const QRBAbsTime* t0, double dt,
                                    QRBData attributes) {
  return Export([&] {
    // Samples may be null for an empty waveform. The attributes handle is not checked, since null
    // means none.
    Require(data && (samples || sampleCount == 0) && t0);
    CreateData(data, [&](QuarnData& made) {
      made.setWaveform(type, sampleCount, samples, *t0, dt, attributes);
    });
  });
}

// Replaces samples, start, step and attributes together; with a null handle, the earlier
// attributes are not kept.
QRBError QRBSetWaveformDataValue(QRBData data, QRBDataType type, uint64_t sampleCount,
                                 const void* samples, const QRBAbsTime* t0, double dt,
                                 QRBData attributes) {
  return Export([&] {
    Require((samples || sampleCount == 0) && t0);
    SetData(data, [&](QuarnData& made) {
      made.setWaveform(type, sampleCount, samples, *t0, dt, attributes);
    });
  });
}

// The count is in samples, not bytes, as is the capacity that QRBGetWaveformDataValue takes.
QRBError QRBGetWaveformDataInfo(QRBData data, QRBDataType* type, uint64_t* sampleCount) {
  return Export([&] {
    Require(type && sampleCount);
    CopyOfData(data).waveformInfo(*type, *sampleCount);
  });
}

QRBError QRBGetWaveformDataValue(QRBData data, QRBDataType type, uint64_t capacity, void* samples,
                                 QRBAbsTime* t0, double* dt, QRBData* attributes) {
  return Export([&] {
    // Unlike on creation, attributes must not be null here: it receives a new handle, which the
    // caller has to dispose of.
    Require((samples || capacity == 0) && t0 && dt && attributes);
    CopyOfData(data).getWaveform(type, capacity, samples, *t0, *dt, *attributes);
  });
}

QRBError QRBCreateWaveformsDataValue(QRBData* data, uint64_t count, QRBDataType type,
                                     const uint64_t* sampleCounts, const void* const* samples,
                                     const QRBAbsTime* t0s, const double* dts,
                                     const QRBData* attributes) {
  return Export([&] {
    // With a count of zero the four arrays may be null, and an array without waveforms is made. A
    // null attributes array is accepted for any count.
    Require(data && (count == 0 || (sampleCounts && samples && t0s && dts)));
    CreateData(data, [&](QuarnData& made) {
      made.setWaveforms(count, type, sampleCounts, samples, t0s, dts, attributes);
    });
  });
}

QRBError QRBSetWaveformsDataValue(QRBData data, uint64_t count, QRBDataType type,
                                  const uint64_t* sampleCounts, const void* const* samples,
                                  const QRBAbsTime* t0s, const double* dts,
                                  const QRBData* attributes) {
  return Export([&] {
    // As on creation, zero waveforms need no arrays.
    Require(count == 0 || (sampleCounts && samples && t0s && dts));
    SetData(data, [&](QuarnData& made) {
      made.setWaveforms(count, type, sampleCounts, samples, t0s, dts, attributes);
    });
  });
}

QRBError QRBGetWaveformsDataInfo(QRBData data, uint64_t* count, QRBDataType* type) {
  return Export([&] {
    Require(count && type);
    CopyOfData(data).waveformsInfo(*count, *type);
  });
}

QRBError QRBGetWaveformsDataCounts(QRBData data, uint64_t count, uint64_t* sampleCounts) {
  return Export([&] {
    // Zero is refused and any other count must match the stored one, so for an empty array the
    // caller stops after QRBGetWaveformsDataInfo.
    Require(count != 0 && sampleCounts);
    CopyOfData(data).waveformsCounts(count, sampleCounts);
  });
}

QRBError QRBGetWaveformsDataValues(QRBData data, uint64_t count, QRBDataType type,
                                   const uint64_t* capacities, void* const* samples,
                                   QRBAbsTime* t0s, double* dts, QRBData* attributes) {
  return Export([&] {
    // Here the attributes array is required, with a slot for each waveform, because getWaveforms
    // fills it with nulls before its own checks.
    Require(count != 0 && capacities && samples && t0s && dts && attributes);
    CopyOfData(data).getWaveforms(count, type, capacities, samples, t0s, dts, attributes);
  });
}
