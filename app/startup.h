#pragma once
// The program's start-up on whatever platform the application object runs on.

// Titles the application and creates its four windows, the main window first.
void StartUp();
