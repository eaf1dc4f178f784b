#include "zorcore/ResourceManager.h"

#include <cctype>
#include <map>
#include <mutex>
#include <utility>

namespace zorui {
namespace {

struct ResourceTable {
    const ModuleResource* entries = nullptr;
    size_t count = 0;
};

// The resource tables of the attached modules, by module instance.
class ResourceRegistry {
  public:
    static ResourceRegistry& Instance() {
        static ResourceRegistry registry;
        return registry;
    }
    void Set(void* instance, ResourceTable table) {
        std::lock_guard<std::mutex> lock(mutex_);
        tables_[instance] = table;
    }
    void Remove(void* instance) {
        std::lock_guard<std::mutex> lock(mutex_);
        tables_.erase(instance);
    }
    ResourceTable Get(void* instance) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = tables_.find(instance);
        return found == tables_.end() ? ResourceTable{} : found->second;
    }

  private:
    std::mutex mutex_;
    std::map<void*, ResourceTable> tables_;
};

bool SameName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

} // namespace

void RegisterModuleResources(void* moduleInstance, const ModuleResource* table, size_t count) {
    ResourceRegistry::Instance().Set(moduleInstance, ResourceTable{table, count});
}

void UnregisterModuleResources(void* moduleInstance) {
    ResourceRegistry::Instance().Remove(moduleInstance);
}

bool OS_ResourceManager::LoadResource(const char* type, const char* name,
                                      std::string& bytes) const {
    if (type == nullptr || name == nullptr)
        return false;
    const ResourceTable table = ResourceRegistry::Instance().Get(instance_);
    for (size_t i = 0; i < table.count; ++i) {
        const ModuleResource& r = table.entries[i];
        if (SameName(r.type, type) && SameName(r.name, name)) {
            bytes.assign(reinterpret_cast<const char*>(r.data), r.size);
            return true;
        }
    }
    return false;
}

} // namespace zorui
