#pragma once

#include "app/modes/LaunchOptions.h"

#include <QString>
#include <ostream>

// What `vetrina --kiosk --check [FOLDER]` tells the owner before leaving the kiosk alone: the
// program and the content folder that would run, whether that folder is one of the shop's own
// and in order, and how the user service stands. Returns the exit code: 0 when the set-up would
// show the shop's content, 1 otherwise. Needs a QApplication, for the checker's fonts.
int checkKioskSetup(const LaunchOptions& options, std::ostream& out);

// The content folder the kiosk's user service runs on: VETRINA_CONTENT from its settings file
// in the home folder, or the folder of that name in the home folder.
struct ServiceFolder {
    QString folder;
    QString from; // where the name came from, for the owner
};
ServiceFolder serviceContentFolder(const QString& home);
