/*
 * Defines the global device state that reading the device definition file fills in.
 */
#include "compiler/device_state.h"

TDeviceDefinitionState DeviceDefinition;
