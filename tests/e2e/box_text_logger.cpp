// Preloaded into the program by the end-to-end scripts: every message box, as it is shown,
// appends its caption and text to the file named by VETRINA_E2E_BOX_LOG ("caption<TAB>text",
// one line per box), then runs as it would. The program's own code is left as it is; the X
// server holds the box's pixels but not its text. heap_report.cpp, in the same library, counts
// the program's allocations.
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

int QDialog::exec() {
    const char* path = std::getenv("VETRINA_E2E_BOX_LOG");
    if (auto* box = qobject_cast<QMessageBox*>(this); box != nullptr && path != nullptr) {
        if (std::FILE* log = std::fopen(path, "a")) {
            std::fprintf(log, "%s\t%s\n", box->windowTitle().toUtf8().constData(),
                         box->text().toUtf8().constData());
            std::fclose(log);
        }
    }
    using Exec = int (*)(QDialog*);
    static const auto run = reinterpret_cast<Exec>(dlsym(RTLD_NEXT, "_ZN7QDialog4execEv"));
    return run(this);
}
