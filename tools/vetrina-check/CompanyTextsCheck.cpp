// The company's texts file: what it gives each label of the company and contacts panels, and
// whether each text fits its label.
#include "app/Label.h"
#include "app/panels/PanelDesign.h"
#include "content/CompanyTexts.h"
#include "tools/vetrina-check/CheckSteps.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <span>

namespace check {

namespace {

// Measures texts against the labels of the panel design and reports those that do not fit. A label
// is looked up by name in the design tables, built without a parent, given the text and measured,
// so the result follows the label's own layout. The company's texts are checked first, then the
// interface captions, and last the keys with no text are gathered into one warning. A closing
// summary appears only if none of these added a finding.
struct PanelLabel {
    const PanelDesign::Control* design;
    QSize panel;
    std::span<const PanelDesign::Control> controls;
};

// Takes the first control of that name in panel order. The design pointer is null when no panel
// has one, and misfit() dereferences it, so labelMisfit() tests it first. The panel's size and its
// other controls come along because the room of an AutoLabel depends on them.
PanelLabel findLabel(std::string_view name) {
    for (const PanelDesign::Panel& panel : PanelDesign::panels)
        for (const PanelDesign::Control& control : panel.controls)
            if (name == control.name)
                return {&control, panel.size, panel.controls};
    return {nullptr, {}, {}};
}

// Why the text does not fit, or nothing when it does. A label that takes the size of its text
// has the room up to the next control on its row, or the panel's width when none follows.
std::optional<std::string> misfit(const PanelLabel& where, const QString& text) {
    const std::unique_ptr<Label> label(PanelDesign::makeLabel(*where.design, nullptr));
    // A single letter gives the height of one line in this label's own font; the text is set
    // afterwards and measured in the same label. The minimum of 1 keeps the divisions below from
    // dividing by zero.
    label->setText(QStringLiteral("X"));
    const int lineHeight = std::max(1, label->textExtent().height());
    label->setText(text);
    const QSize extent = label->textExtent();
    const QRect bounds = where.design->bounds;
    if (where.design->kind == PanelDesign::Kind::AutoLabel) {
        // Starts with the same margin on the right as on the left: in a panel 300 wide, a label at
        // 20 has 260 pixels.
        int room = where.panel.width() - 2 * bounds.left();
        std::string before = "the panel has room for";
        for (const PanelDesign::Control& other : where.controls) {
            const QRect place = other.bounds;
            const bool sameRow = place.top() < bounds.bottom() && bounds.top() < place.bottom();
            // A small gap keeps the caption from touching what follows it.
            constexpr int gap = 4;
            // Keeps the nearest neighbour to the right, whatever the order of the controls. For a
            // label at 20, one at 120 leaves 120 - 20 - 4 = 96 pixels.
            if (&other != where.design && sameRow && place.left() > bounds.left() &&
                place.left() - bounds.left() - gap < room) {
                room = place.left() - bounds.left() - gap;
                before = "there is room for before " + std::string(other.name);
            }
        }
        if (extent.width() <= room)
            return std::nullopt;
        return "is " + std::to_string(extent.width()) + " pixels wide, more than the " +
               std::to_string(room) + " " + before + ": its end is cut off or overlaps.";
    }
    if (extent.height() > bounds.height())
        return "needs " + std::to_string(extent.height() / lineHeight) +
               " lines, and its label holds " + std::to_string(bounds.height() / lineHeight) +
               ": its end is cut off.";
    if (extent.width() > bounds.width())
        return "is " + std::to_string(extent.width()) + " pixels wide, and its label " +
               std::to_string(bounds.width()) + ": it is cut off on the right.";
    return std::nullopt;
}

// The interface's wording the file chooses: each caption against its labels.
void checkInterfaceTexts(const content::CompanyTexts& texts, const std::string& shown,
                         GroupFindings& group) {
    for (std::size_t i = 0; i < content::kInterfaceTexts.size(); ++i) {
        const content::InterfaceText& text = content::kInterfaceTexts[i];
        // Hints are not measured against a label.
        if (text.kind == content::Wording::Hint)
            continue;
        const content::ShownWording wording =
            content::shownWording(i, texts.language, texts.interfaceTexts[i]);
        QString caption = QString::fromStdString(wording.text);
        // Wording taken as written has its ampersands doubled, so that \"A & B\" is measured as
        // plain text and not as a shortcut mark. Built-in wording goes in unchanged.
        if (wording.asWritten)
            caption.replace(u'&', QStringLiteral("&&"));
        for (const std::string_view name : text.controls) {
            if (name.empty())
                continue;
            if (const std::optional<std::string> why = labelMisfit(name, caption)) {
                const std::string whose =
                    wording.asWritten ? "The text of \"" + std::string(text.key) + "\""
                                      : "The built-in \"" + std::string(text.key) + "\" (\"" +
                                            wording.text + "\")";
                group.warning(shown + " \"" + std::string(text.key) + "\"",
                              whose + " " + *why + " Write a shorter \"" +
                                  std::string(text.key) + ":\".");
                // One warning per caption is enough, even if it is too long for several labels,
                // since the remedy is the same shorter text.
                break;
            }
        }
    }
}

} // namespace

// A name that no panel contains gives no misfit, so a caption used elsewhere passes without a
// finding.
std::optional<std::string> labelMisfit(std::string_view name, const QString& text) {
    const PanelLabel where = findLabel(name);
    if (where.design == nullptr)
        return std::nullopt;
    return misfit(where, text);
}

void checkCompanyTexts(const std::string& folder, std::vector<Finding>& findings) {
    GroupFindings group(findings, "Company texts");
    const LocatedFile file = locate(folder, content::kCompanyTextsFile);
    const std::string expected = shownName(content::kCompanyTextsFile);
    if (file.state == FileState::Missing) {
        group.ok(expected, "None: the company and contacts panels show the texts built into the "
                           "program, those of the demo company. Write your own texts into " +
                               expected + " (see the README), or let vetrina-make copy them.");
        return;
    }
    if (!group.presence(file, expected, "the company and contacts panels show no text at all."))
        return;
    const std::optional<content::CompanyTexts> texts = content::readCompanyTexts(folder);
    // Ends without a further finding when the reader gives no texts.
    if (!texts)
        return;
    const std::size_t before = findings.size();
    for (const content::CompanyTexts::Problem& problem : texts->problems) {
        // A problem with the whole file ends the check here, since measuring texts or listing
        // absent keys would only repeat it. Problems on single lines let the check go on with the
        // texts that were read.
        if (problem.line == 0) {
            group.error(file.shown, "The file " + problem.what +
                                        ": the company and contacts panels show no text at all.");
            return;
        }
        group.warning(file.shown + " line " + std::to_string(problem.line),
                      "The line " + problem.what + ".");
    }
    std::vector<std::string> absent;
    for (std::size_t i = 0; i < content::kCompanyTextKeys.size(); ++i) {
        const content::CompanyTextKey& key = content::kCompanyTextKeys[i];
        // An unset entry means the file has no such key. A key with nothing after it gives an
        // empty text, which is set and so does not count as absent.
        if (!texts->texts[i]) {
            absent.push_back("\"" + std::string(key.key) + "\"");
            continue;
        }
        const PanelLabel where = findLabel(key.label);
        // Ampersands are doubled here for every text, since all of them come from the file.
        const QString text = QString::fromStdString(*texts->texts[i]).replace(u'&', "&&");
        if (const std::optional<std::string> why = misfit(where, text))
            group.warning(file.shown + " \"" + std::string(key.key) + "\"",
                          "The text of \"" + std::string(key.key) + "\" " + *why +
                              " Shorten it: the panels keep their layout.");
    }
    checkInterfaceTexts(*texts, file.shown, group);
    if (!absent.empty()) {
        std::string list;
        // Joins the quoted keys as a sentence would: two give \"a\" and \"b\", three give \"a\",
        // \"b\" and \"c\".
        for (std::size_t i = 0; i < absent.size(); ++i)
            list += (i == 0 ? "" : i + 1 == absent.size() ? " and " : ", ") + absent[i];
        group.warning(file.shown,
                      "Gives no text for " + list + ": " +
                          (absent.size() == 1 ? "that line stays" : "those lines stay") +
                          " empty. Write \"key:\" with nothing after it to leave a line empty "
                          "on purpose.");
    }
    // An unchanged count proves the summary's claims: every absent key, misfit or bad line since
    // the count was taken would have added a finding.
    if (findings.size() == before)
        group.ok(file.shown,
                 "Gives all " + std::to_string(content::kCompanyTextKeys.size()) +
                     " texts of the company and contacts panels, each fitting its label; the "
                     "interface speaks " +
                     std::string(content::kLanguageCodes[std::size_t(texts->language)]) + ".");
}

} // namespace check
