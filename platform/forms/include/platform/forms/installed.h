// One installable service of a process: what is installed, else a default. Installing returns
// what was there, so a scope can put it back; the caller keeps ownership.
#pragma once

namespace vesk::forms {

template <class Service> class Installed {
  public:
    explicit Installed(Service& fallback) : fallback_(fallback), current_(&fallback) {}
    // nullptr restores the default.
    Service* Set(Service* service) {
        Service* previous = current_;
        current_ = service != nullptr ? service : &fallback_;
        return previous;
    }
    Service& Get() const { return *current_; }

  private:
    Service& fallback_;
    Service* current_;
};

} // namespace vesk::forms
