#pragma once
// The program's start-up on whatever platform the application object runs on.

// Names the application, gives it its icon and creates its four windows, the main window first.
void StartUp();
