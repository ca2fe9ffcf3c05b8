#pragma once

#include <memory>

// The one open configuration that all configuration exports of the process share.
namespace kq::client {

class ConfigAccess;

// Opens it on first use. After a failure the next call tries again.
std::shared_ptr<ConfigAccess> GetConfigAccess();

// Lets go of it without waiting: it closes when the last export that is using it has returned.
void DestroyConfigAccess() noexcept;

}  // namespace kq::client
