#pragma once

// Symbols of the framework library are visible to both the module and the host.
#define ZOR_API __attribute__((visibility("default")))
