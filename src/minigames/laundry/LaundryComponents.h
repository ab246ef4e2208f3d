#pragma once

// The laundry workplace's components.
void RegisterLaundryComponents();
