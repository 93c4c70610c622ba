/*
 * Turns a caption with ampersand markers into drawn text. The setters store a property and, where
 * it affects the shape of the lines, drop the cached layout through relayOut; the next paint
 * parses and lays out again, then draws from the cache. Measuring goes through the same layOut as
 * painting, so an auto-size label gets the size its painted lines need.
 */
#include "app/Label.h"

#include "app/Fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

// Positions count in the stripped text, not in the caption: "A&&B &C" gives "A&B C" with position
// 4 underlined. A lone marker at the end is dropped.
MnemonicText parseMnemonics(const QString& caption) {
    MnemonicText result;
    result.plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            result.plain += caption[i];
            continue;
        }
        ++i;
        if (i == caption.size())
            break;
        // Taken before the character is appended, so the current length is the index it will get.
        if (caption[i] != u'&')
            result.underlined.push_back(int(result.plain.size()));
        result.plain += caption[i];
    }
    return result;
}

Label::Label(QWidget* parent) : QWidget(parent) {
    // Clicks on a caption belong to what it is drawn on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Defined here, where QTextLayout is a complete type; the header only declares it, and the
// unique_ptr must be able to delete it.
Label::~Label() = default;

void Label::relayOut() {
    layout_.reset();
}

void Label::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    // The old layout must go before the repaint: paintEvent compares only width and limit, so it
    // would not notice a new text.
    relayOut();
    fitToText();
    update();
}

void Label::setTextFont(const QFont& font) {
    font_ = font;
    relayOut();
    fitToText();
    update();
}

void Label::setTextColour(const QColor& colour) {
    // The pen is set at each paint, so a new colour keeps the layout.
    colour_ = colour;
    update();
}

void Label::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fitToText();
}

void Label::setWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    relayOut();
    update();
}

void Label::setCentred(bool centred) {
    centred_ = centred;
    relayOut();
    update();
}

void Label::fitToText() {
    if (!autoSize_)
        return;
    resize(textExtent().width(), lineMetrics(font_).height);
}

void Label::layOut(QTextLayout& layout) const {
    QTextOption option(centred_ ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(wordWrap_ ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const TextLineMetrics metrics = lineMetrics(font_);
    layout.beginLayout();
    for (int top = 0;; top += metrics.height) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // With Tahoma-like metrics of ascent 13 and a line ascent of 15, a line at top 16 sits at
        // 14, and its baseline at 29.
        line.setLineWidth(width());
        // Lines are spaced and their baselines placed as the design measured them.
        line.setPosition(QPointF(0, top + metrics.ascent - line.ascent()));
        if (!wordWrap_)
            break;
    }
    layout.endLayout();
}

QSize Label::textExtent() const {
    const QString plain = parseMnemonics(text_).plain;
    if (plain.isEmpty())
        return {0, 0};
    QTextLayout layout(plain, font_);
    layOut(layout);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return {int(std::ceil(widest)), layout.lineCount() * lineMetrics(font_).height};
}

qsizetype Label::shownLimit() const {
    // An auto-size label grows with its text, but never shows more than its parent's width.
    const qsizetype pixels = autoSize_ && parentWidget() != nullptr ? parentWidget()->width()
                             : autoSize_                            ? 4096
                                                                    : width();
    // A wrapped label 60 high with lines of 20 counts 60 / 20 + 2 = 5 lines. The max keeps a zero
    // line height from dividing.
    const qsizetype lines = wordWrap_ ? height() / std::max(1, lineMetrics(font_).height) + 2 : 1;
    return lines * (pixels + 1) * 2;
}

void Label::paintEvent(QPaintEvent*) {
    if (text_.isEmpty())
        return;
    // Laying out text costs more than drawing it: it is done again only after a change.
    const qsizetype limit = shownLimit();
    // The limit also depends on the height or the parent's width, which can change while the
    // label's own width stays.
    if (!layout_ || layoutWidth_ != width() || layoutLimit_ != limit) {
        shown_ = parseMnemonics(text_.left(limit));
        QList<QTextLayout::FormatRange> formats;
        for (int position : shown_.underlined) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            formats.append({position, 1, underline});
        }
        layout_ = std::make_unique<QTextLayout>(shown_.plain, font_);
        // Keeps the shaped glyphs too, not only the lines.
        layout_->setCacheEnabled(true);
        layout_->setFormats(formats);
        layOut(*layout_);
        layoutWidth_ = width();
        layoutLimit_ = limit;
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setPen(colour_);
    layout_->draw(&painter, QPointF(0, 0));
}
