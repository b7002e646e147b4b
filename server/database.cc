/*
 * Keeps a bounded set of connections that threads borrow as leases. Acquire hands out an idle
 * connection, opens one while there is room, or waits until a lease's destructor returns one. A
 * thread holding a lease should not ask for another, as it may wait on itself.
 */
#include "server/database.h"

namespace twoport::server {

// Size 0 becomes 1, or Acquire would wait forever.
Database::Database(Opener open, std::size_t size) : open_(std::move(open)), size_(size ? size : 1) {}

Database::Lease::~Lease() {
  // A moved-from lease holds nothing to return.
  if (!connection_) return;
  std::lock_guard lock(pool_->mutex_);
  pool_->idle_.push_back(std::move(connection_));
  pool_->returned_.notify_one();
}

Database::Lease Database::Acquire() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [&] { return !idle_.empty() || opened_ < size_; });
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
  }
  // Counted before unlocking, so other threads cannot exceed the bound during a slow opening.
  ++opened_;
  lock.unlock();
  try {
    return Lease(*this, open_());
  } catch (...) {
    // Gives the place back and wakes a waiter who can try it.
    lock.lock();
    --opened_;
    returned_.notify_one();
    throw;
  }
}

bool IsPostgresUrl(std::string_view where) {
  return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

std::unique_ptr<Database> OpenDatabase(const std::string& where, DatabaseMode mode, std::size_t pool_size) {
  std::unique_ptr<Database> database;
  if (IsPostgresUrl(where)) {
    database = std::make_unique<Database>([where] { return OpenPostgres(where); }, pool_size);
  } else {
    // The first connection makes the file; the others only open it.
    database = std::make_unique<Database>([where] { return OpenSqlite(where, DatabaseMode::kOpen); }, pool_size);
    // Opened and closed at once, before the pool needs the file.
    OpenSqlite(where, mode);
  }
  database->Acquire();  // fails here, with its reason, rather than at the first request
  return database;
}

}  // namespace twoport::server
