#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace tallyvane::app {

//! The program's long-lived services, one of each type, made on first use from the factories they
//! were registered with and kept until the provider is destroyed, when they are released newest
//! first (so a service goes before the ones it was made from). Safe to use from any thread; a
//! factory may ask the provider for the services it needs.
class ServiceProvider {
public:
    template <typename Service>
    using Factory = std::function<std::shared_ptr<Service>(ServiceProvider&)>;

    ServiceProvider() = default;
    ~ServiceProvider();
    ServiceProvider(const ServiceProvider&) = delete;
    ServiceProvider& operator=(const ServiceProvider&) = delete;

    //! Registers the factory of `Service`; a later registration of the same type replaces it.
    template <typename Service>
    void AddSingleton(Factory<Service> factory) {
        Register(typeid(Service), [factory = std::move(factory)](ServiceProvider& provider) -> std::shared_ptr<void> {
            return factory(provider);
        });
    }
    //! Registers a service made already; the provider owns it from now on and counts it as made
    //! now, so it outlives every service made after it.
    template <typename Service>
    void AddInstance(std::shared_ptr<Service> instance) {
        AddMade(typeid(Service), std::move(instance));
    }

    //! The service, made now when it is the first request. Throws std::logic_error when the type
    //! was never registered.
    template <typename Service>
    std::shared_ptr<Service> Get() {
        auto service = TryGet<Service>();
        if (!service) throw std::logic_error(std::string("No service is registered as ") + typeid(Service).name());
        return service;
    }
    //! The service, or null when the type was never registered (a later step's service).
    template <typename Service>
    std::shared_ptr<Service> TryGet() {
        return std::static_pointer_cast<Service>(Resolve(typeid(Service)));
    }
    template <typename Service>
    bool Has() const {
        return IsRegistered(typeid(Service));
    }

private:
    using ErasedFactory = std::function<std::shared_ptr<void>(ServiceProvider&)>;

    void Register(std::type_index type, ErasedFactory factory);
    void AddMade(std::type_index type, std::shared_ptr<void> instance);
    std::shared_ptr<void> Resolve(std::type_index type);
    bool IsRegistered(std::type_index type) const;

    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::type_index, ErasedFactory> factories_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> made_;
    std::vector<std::type_index> made_order_;
};

}  // namespace tallyvane::app
