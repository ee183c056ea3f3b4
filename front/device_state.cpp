/*
 * Provides storage for DeviceDefinition, the global device-definition state that the header
 * declares extern.
 */
#include "front/device_state.h"

TDeviceDefinitionState DeviceDefinition;
