/*
 * Offers a configuration to clients through COM interfaces over a shared Database. The methods
 * pass their work to Operation as a lambda and refuse a request by throwing from it; table access
 * goes through the read and write of the Database. A class query only describes what to look for:
 * EnumObjects runs it and gives the resulting list to an enumerator, which needs the database no
 * more. What is detached into an out parameter belongs to the caller.
 */
#include "database/Storage.h"

#include <utility>
#include <vector>

#include "database/StoredObject.h"

namespace kq::database {
namespace {

// How a storage recognises its own queries.
class IClassQuery : public IUnknown {
 public:
  // EnumObjects asks a query for this id to find out whether it can be run here, so the interface
  // never has to be known to clients.
  static constexpr vel::Guid kId{
      0x93A6E0D4, 0x5B21, 0x4F7E, {0x8C, 0x59, 0x0E, 0x64, 0xB7, 0xD3, 0xA1, 0xF2}};

  virtual std::vector<ObjectRef> run(Tables tables) const = 0;
};

// Holds the criteria and no results. The objects are looked up when EnumObjects runs it, so one
// query can be used again and finds what is there at that time.
class ClassQuery final : public ComObject<IClassQuery> {
 public:
  ClassQuery(const vel::Guid& classId, bool withDerivedClasses)
      : classId_(classId), withDerivedClasses_(withDerivedClasses) {}

  std::vector<ObjectRef> run(Tables tables) const override {
    return tables.objectsOf(classId_, withDerivedClasses_);
  }

 private:
  const vel::Guid classId_;
  const bool withDerivedClasses_;
};

// Goes through the objects that there were when it was made.
class IdEnumerator final : public ReportingObject<IqcsEnumID> {
 public:
  explicit IdEnumerator(std::vector<ObjectRef> objects) : objects_(std::move(objects)) {}

  // With 5 objects left and 3 wanted, the first call gives 3 ids and kOk, the second 2 ids and
  // kFalse, the third none and kFalse. Asking for 0 gives kOk.
  HResult Next(uint32_t wanted, vel::Guid* ids, uint32_t* fetched) override {
    return Operation<IqcsEnumID>([&] {
      Required(ids);
      uint32_t& count = Required(fetched);
      // count refers to the caller's variable, so *fetched is right at each step. next_ moves on
      // with it and carries the position to the next call.
      for (count = 0; count < wanted && next_ < objects_.size(); ++count)
        ids[count] = objects_[next_++].id;
      return count == wanted ? hresult::kOk : hresult::kFalse;
    });
  }

 private:
  const std::vector<ObjectRef> objects_;
  size_t next_ = 0;
};

// Has no state but the shared Database, so several storages can stand for one configuration, and
// the Database lives at least as long as the last of them.
class Storage final
    : public ReportingObject<IqcsStorage, IqcsSynchronizedConfiguration, IqcsTransactionQueue,
                             IqcsChangeMonitor, IqcsFileCheck, IqcsConfiguration3> {
 public:
  explicit Storage(std::shared_ptr<Database> database) : database_(std::move(database)) {}

  HResult CreateObjectQuery(const vel::Guid& classId, int32_t withDerivedClasses,
                            uint32_t /*reserved*/, IUnknown** query) override {
    return Operation<IqcsStorage>([&] {
      IUnknown*& result = Cleared(query);
      result = MakeComObject<ClassQuery>(classId, withDerivedClasses != 0).detach();
    });
  }

  HResult Commit(uint32_t /*reserved*/, IUnknown** report) override {
    // No report is ever made. The pointer is set before the work, so the caller finds null there
    // even when the commit fails.
    if (report) *report = nullptr;
    return Operation<IqcsStorage>([&] { database_->commit(); });
  }

  HResult CreateInstance(const vel::Guid& classId, int32_t persistent,
                         IqcsObject** object) override {
    return Operation<IqcsStorage>([&] {
      IqcsObject*& result = Cleared(object);
      if (!persistent) throw Refusal(hresult::kNotImplemented, "Every object is persistent.");
      const ObjectClass* objectClass = FindClass(classId);
      if (!objectClass) throw Refusal(hresult::kInvalidArgument, "The class is unknown.");
      // The handle is made inside the write, so that an exception from making it passes through
      // write and doesn't come after the object has been created for good.
      result = database_->write([&](Tables tables) {
        return NewStoredObject(database_, tables.create(*objectClass)).detach();
      });
    });
  }

  HResult RemoveObject(const vel::Guid& id, IUnknown** report) override {
    if (report) *report = nullptr;
    // An unknown id is refused by Tables::remove, not passed over.
    return Operation<IqcsStorage>(
        [&] { database_->write([&](Tables tables) { tables.remove(id); }); });
  }

  HResult GetObject(const vel::Guid& id, IqcsObject** object) override {
    return Operation<IqcsStorage>([&] {
      IqcsObject*& result = Cleared(object);
      const ObjectRef found = database_->read([&](Tables tables) { return tables.find(id); });
      result = NewStoredObject(database_, found).detach();
    });
  }

  HResult EnumObjects(IUnknown* query, IqcsEnumID** ids) override {
    return Operation<IqcsStorage>([&] {
      IqcsEnumID*& result = Cleared(ids);
      ComPtr<IClassQuery> ownQuery;
      // A null query is allowed and stands for all objects. One that lacks IClassQuery is refused,
      // as there would be no way to run it.
      if (query && Failed(Query(*query, ownQuery)))
        throw Refusal(hresult::kInvalidArgument, "The query was not made by this database.");
      // The whole list is taken in a single read, so later changes don't disturb the enumeration.
      // An id from it may therefore belong to an object that has been removed since, which
      // GetObject then refuses.
      auto objects = database_->read(
          [&](Tables tables) { return ownQuery ? ownQuery->run(tables) : tables.allObjects(); });
      result = MakeComObject<IdEnumerator>(std::move(objects)).detach();
    });
  }

  HResult CanClientTransact(int32_t* granted) override { return WaitToTransact(0, granted); }

  HResult WaitToTransact(uint32_t milliseconds, int32_t* granted) override {
    return Operation<IqcsSynchronizedConfiguration>([&] {
      // Set to 0 before the wait, so that a failure of enter can't leave an old value that reads
      // as granted.
      int32_t& result = Required(granted) = 0;
      result = database_->enter(milliseconds);
    });
  }

  HResult ClientTransactionComplete() override {
    return Operation<IqcsSynchronizedConfiguration>([&] { database_->leave(); });
  }

  HResult GetChangeStamp(uint64_t* stamp) override {
    return Operation<IqcsChangeMonitor>([&] { Required(stamp) = database_->changeStamp(); });
  }

  HResult CheckFile() override {
    return Operation<IqcsFileCheck>([&] { database_->checkFile(); });
  }

  HResult GetConfigurationId(vel::Guid* id) override {
    return Operation<IqcsConfiguration3>([&] { Required(id) = database_->id(); });
  }

 private:
  const std::shared_ptr<Database> database_;
};

}  // namespace

ComPtr<IqcsStorage> NewStorage(std::shared_ptr<Database> database) {
  return MakeComObject<Storage>(std::move(database));
}

}  // namespace kq::database
