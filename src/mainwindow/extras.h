#pragma once
// Kept while the main window's own files still name it; new code includes the header it uses.
#include "mainwindow/desktopentries.h"
#include "mainwindow/onlinetest.h"
#include "mainwindow/progressbar.h"
#include "mainwindow/scrollstrips.h"
#include "mainwindow/slideshow.h"
#include "mainwindow/tips.h"
