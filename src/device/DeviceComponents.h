/*
 * Declares the call that registers the device components by name.
 */
#pragma once

void RegisterDeviceComponents();
