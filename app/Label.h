#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QTextLayout;

// Text with its mnemonic markers taken out: "&" underlines the next character and is not drawn,
// "&&" draws one "&".
struct MnemonicText {
    QString plain;
    std::vector<int> underlined; // positions in plain
};

// Splits a caption into what is drawn and which characters are underlined.
MnemonicText parseMnemonics(const QString& caption);

// A caption drawn straight onto its parent: text only, the parent showing around the letters.
// An auto-size label takes the size of its text; a fixed one keeps its size, wraps at word
// boundaries within its width when asked, and is cut at its height. Always plain text.
class Label : public QWidget {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    ~Label() override;

    // The caption, with mnemonic markers.
    void setText(const QString& text);
    QString text() const { return text_; }

    void setTextFont(const QFont& font);
    void setTextColour(const QColor& colour);
    void setAutoSize(bool autoSize);
    void setWordWrap(bool wordWrap);
    void setCentred(bool centred);

    // The room the text takes: as wide as its longest line, as high as its lines.
    QSize textExtent() const;

    // The most characters of a caption the label can show: no character is narrower than half
    // a pixel, and only the lines within its height show (one more, cut, at the bottom). What
    // lies beyond is never laid out, so a caption of any length costs what a full box costs.
    qsizetype shownLimit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToText();
    // Lays the text out in lines of the label's width (one line unless it wraps).
    void layOut(QTextLayout& layout) const;
    // Forgets the laid-out text after a change to what it depends on.
    void relayOut();

    QString text_;
    MnemonicText shown_; // what is drawn: the caption up to shownLimit(), markers taken out
    QFont font_;
    QColor colour_ = Qt::black;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool centred_ = false;
    // The text laid out for painting, kept until the text, font, wrapping or width change.
    std::unique_ptr<QTextLayout> layout_;
    int layoutWidth_ = -1;
    qsizetype layoutLimit_ = -1;
};
