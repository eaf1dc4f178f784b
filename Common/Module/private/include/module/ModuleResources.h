#pragma once
#include "zorcore/DrawingSupplier.h"
#include "zorcore/ImageProvider.h"
#include "zorcore/ResourceManager.h"

namespace pylo::module {

// The module-wide UI singletons: a resource manager on the module instance,
// a drawing supplier and an image provider built from the two.

// CreateResourceManager, then CreateImageProvider.
void InitializeModule();
// ReleaseImageProvider, ReleaseResourceManager, then the drawing supplier.
void ReleaseModule();

// Requires a module instance (contract error otherwise). A failed allocation
// leaves the resource manager null.
void CreateResourceManager();
// Both require a resource manager (contract error otherwise).
zorui::OS_ResourceManager* GetResourceManager();
void ReleaseResourceManager();

void CreateImageProvider();
panl::ImageProvider* GetImageProvider();
void ReleaseImageProvider();

// Created on first use.
penwright::Supplier* GetDrawingSupplier();

} // namespace pylo::module
