#include "zorcore/Application.h"

namespace brim {

Workspace::Workspace() : supplier_(penwright::NewOSSupplier()) {}

Workspace::~Workspace() = default;

Application& Application::Instance() {
    static Application application;
    return application;
}

} // namespace brim
