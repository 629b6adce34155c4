#include "app/host/service_provider.h"

#include <algorithm>

namespace tallyvane::app {

ServiceProvider::~ServiceProvider() {
    std::lock_guard lock(mutex_);
    // The factories go first: an instance's factory holds it too.
    factories_.clear();
    for (auto type = made_order_.rbegin(); type != made_order_.rend(); ++type) made_.erase(*type);
}

void ServiceProvider::Register(std::type_index type, ErasedFactory factory) {
    std::lock_guard lock(mutex_);
    factories_.insert_or_assign(type, std::move(factory));
}

void ServiceProvider::AddMade(std::type_index type, std::shared_ptr<void> instance) {
    std::lock_guard lock(mutex_);
    factories_.insert_or_assign(type, [instance](ServiceProvider&) { return instance; });
    made_.insert_or_assign(type, std::move(instance));
    std::erase(made_order_, type);
    made_order_.push_back(type);
}

std::shared_ptr<void> ServiceProvider::Resolve(std::type_index type) {
    // One lock for the whole making: a factory that asks for another service takes it again.
    std::lock_guard lock(mutex_);
    if (const auto made = made_.find(type); made != made_.end()) return made->second;
    const auto factory = factories_.find(type);
    if (factory == factories_.end()) return nullptr;
    const ErasedFactory make = factory->second;  // the factory may register more services
    auto service = make(*this);
    made_.emplace(type, service);
    made_order_.push_back(type);
    return service;
}

bool ServiceProvider::IsRegistered(std::type_index type) const {
    std::lock_guard lock(mutex_);
    return factories_.contains(type);
}

}  // namespace tallyvane::app
