#include "engine/catalog/Catalog.h"

#include <chrono>

#include "engine/catalog/Survey.h"

namespace kq::engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPollInterval{200};

}  // namespace

Catalog::Catalog(Callback onChange) : onChange_(std::move(onChange)) {
  dorvik::dorcfg::NewConfig(config_.put());
  stamp_ = ExtensionOf(*config_).getChangeStamp();
  thread_ = std::thread([this] { run(); });
}

Catalog::~Catalog() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  asked_.notify_one();
  thread_.join();
}

void Catalog::lookUp(std::span<Lookup> lookups, Callback done) {
  const std::lock_guard lock(mutex_);
  lookups_ = {lookups, std::move(done)};
  asked_.notify_one();
}

void Catalog::list(std::weak_ptr<CatalogListing> listing, Callback done) {
  const std::lock_guard lock(mutex_);
  std::erase_if(listings_, [](const auto& request) { return request.question.expired(); });
  listings_.push_back({std::move(listing), std::move(done)});
  asked_.notify_one();
}

// Lookups, listings and the poll take turns, so that none can starve the others.
void Catalog::run() {
  Clock::time_point nextPoll = Clock::now() + kPollInterval;
  for (;;) {
    std::unique_lock lock(mutex_);
    asked_.wait_until(lock, nextPoll, [&] { return stopping_ || lookups_ || !listings_.empty(); });
    if (stopping_) return;
    const auto lookups = std::exchange(lookups_, std::nullopt);
    Request<std::weak_ptr<CatalogListing>> request;
    if (!listings_.empty()) {
      request = std::move(listings_.front());
      listings_.pop_front();
    }
    lock.unlock();

    if (lookups) {
      answer(lookups->question);
      lookups->done();
    }
    if (const std::shared_ptr<CatalogListing> listing = request.question.lock()) {
      answer(std::span(listing.get(), 1));
      request.done();
    }
    if (Clock::now() >= nextPoll) {
      pollForChange();
      nextPoll = Clock::now() + kPollInterval;
    }
  }
}

template <class Question>
void Catalog::answer(std::span<Question> questions) {
  try {
    Survey survey(*config_, protections_);
    ExtensionOf(*config_).transact([&] {
      for (Question& question : questions) survey.answer(question);
    });
  } catch (const std::exception&) {
    // Those not reached stay "unreadable". The next poll has them asked again.
    stamp_.reset();
  }
}

void Catalog::pollForChange() {
  try {
    const uint64_t stamp = ExtensionOf(*config_).getChangeStamp();
    if (std::exchange(stamp_, stamp) == stamp) return;
  } catch (const std::exception&) {
    stamp_.reset();
    return;
  }
  protections_.forgetUnused();
  onChange_();
}

}  // namespace kq::engine
