#pragma once
// Kept while the main window's own files and the scheduler's wiring still name it; new code
// includes the header it uses.
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
