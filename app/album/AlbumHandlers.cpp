// The album board and the zoom view: page fill, zoom refresh and their arrows.
#include "app/ImageControl.h"
#include "app/MainWindow.h"

#include <QApplication>

void TFrmMain::LoadAlbumPage(int page) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const content::ArrowVisibility arrows = Album.AlbumArrows(page);
    ImgAlbumBack->setVisible(arrows.back);
    ImgAlbumNext->setVisible(arrows.next);
    QApplication::restoreOverrideCursor();
}

void TFrmMain::ImgAlbumBackClick() {
    playCue(MplClick);
    Album.PageBack();
    LoadAlbumPage(Album.CurrentPage);
}

void TFrmMain::ImgAlbumNextClick() {
    playCue(MplClick);
    Album.PageNext();
    LoadAlbumPage(Album.CurrentPage);
}

void TFrmMain::ImgZoomBackClick() { Album.ZoomBack(); }

void TFrmMain::ImgZoomNextClick() { Album.ZoomNext(); }
