/*
 * Forwards each host call to a PyloMp3Interface built for that call alone.
 */
#include "plugin/PyloInterface.h"

#include "plugin/PyloMp3Interface.h"

extern "C" int32_t PyloInterface(int32_t selector, void* handle, void* hostObject) {
    pylo::PyloMp3Interface interface;
    return interface.DispatchSelector(selector, handle, hostObject);
}
