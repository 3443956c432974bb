#pragma once

// Starts the desktop program and runs it until the main window closes.
int GuiMain(int argc, char** argv);
