#pragma once
// Component types by name, so that scene documents can name them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(std::string name, std::type_index type, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::string NameOf(std::type_index type);
};

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    ComponentRegistry::Register(name, typeid(T), [] { return std::unique_ptr<Component>(new T()); });
  }
};

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT_AS(Type, Name) \
  static const ::engine::ComponentRegistrar<Type> engineRegistrar_##Name##_{#Name};
// Registers a component type under its class name (use in the type's .cpp).
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, Type)
