#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "engine/catalog/Findings.h"
#include "kq/dorvik/dorcfg/IConfig2.h"

namespace kq::engine {

// Reads the configuration on a thread of its own, so that nobody else ever waits for the database.
// An answer reflects all that was committed before the question was put. Callbacks come on that
// thread, and must not throw.
class Catalog {
 public:
  using Callback = std::function<void()>;

  // Throws when the configuration can't be opened. `onChange` says that earlier answers may be out
  // of date.
  explicit Catalog(Callback onChange);
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;
  ~Catalog();

  // The caller leaves `lookups` alone, and asks for no others, until `done`.
  void lookUp(std::span<Lookup> lookups, Callback done);
  // Nothing is done for a listing that nobody holds any more.
  void list(std::weak_ptr<CatalogListing> listing, Callback done);

 private:
  template <class Question>
  struct Request {
    Question question;
    Callback done;
  };

  void run();
  template <class Question>
  void answer(std::span<Question> questions);
  void pollForChange();

  // Owned by the thread.
  vel::RefPtr<dorvik::dorcfg::IConfig2> config_;
  Protections protections_;
  std::optional<uint64_t> stamp_;
  const Callback onChange_;

  std::mutex mutex_;
  std::condition_variable asked_;
  std::optional<Request<std::span<Lookup>>> lookups_;            // Guarded by mutex_.
  std::deque<Request<std::weak_ptr<CatalogListing>>> listings_;  // Guarded by mutex_.
  bool stopping_ = false;                                        // Guarded by mutex_.

  std::thread thread_;
};

}  // namespace kq::engine
