/*
 * Turns a caught exception into a caption and a text and hands them to a replaceable presenter, or
 * to a modal message box when none is set. Presenter and hook are process-wide and stay in force
 * for later errors until set again.
 */
#include "app/ExceptionDisplay.h"

#include "app/ApplicationTitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

ExceptionDisplay::Presenter& customPresenter() {
    static ExceptionDisplay::Presenter presenter;
    return presenter;
}

std::function<void()>& onShowHook() {
    static std::function<void()> hook;
    return hook;
}

void showMessageBox(const QString& caption, const QString& text) {
    // A pressed button must not keep the mouse while the box is up.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    // Keeps a message containing "<" or "&" from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QString ExceptionDisplay::boxText(const QString& message) {
    // Compares code units: "Failed" gains a full stop, while "Done!" stays, as "!" sorts before
    // ".".
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ExceptionDisplay::show(const std::exception& error) {
    const QString caption = QGuiApplication::applicationDisplayName();
    // A message naming a path carries the path's bytes, UTF-8 or not.
    const QString text = boxText(fileNameText(error.what()));
    // Has to come first: the box's exec() returns only once it is closed.
    if (onShowHook())
        onShowHook()();
    if (customPresenter())
        customPresenter()(caption, text);
    else
        showMessageBox(caption, text);
}

void ExceptionDisplay::setPresenter(Presenter presenter) {
    customPresenter() = std::move(presenter);
}

void ExceptionDisplay::setOnShow(std::function<void()> onShow) {
    onShowHook() = std::move(onShow);
}
