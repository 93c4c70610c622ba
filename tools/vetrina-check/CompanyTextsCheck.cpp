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

// A control's design, pointing into the PanelDesign tables and not owned, with the size of the
// panel it belongs to.
struct PanelLabel {
    const PanelDesign::Control* design;
    QSize panel;
};

// The first control of that name wins, whichever panel holds it. With no match the design is null,
// and misfit dereferences it, so the labels named in kCompanyTextKeys have to exist in the panels.
PanelLabel findLabel(std::string_view name) {
    for (const PanelDesign::Panel& panel : PanelDesign::panels)
        for (const PanelDesign::Control& control : panel.controls)
            if (name == control.name)
                return {&control, panel.size};
    return {nullptr, {}};
}

// Why the text does not fit, or nothing when it does. A title takes the size of its text, so
// only the panel's width limits it.
std::optional<std::string> misfit(const PanelLabel& where, const QString& text) {
    const std::unique_ptr<Label> label(PanelDesign::makeLabel(*where.design, nullptr));
    label->setText(QStringLiteral("X"));
    // The height of a single line, used below to turn pixels into line counts. It is kept at 1 or
    // more because it is a divisor.
    const int lineHeight = std::max(1, label->textExtent().height());
    label->setText(text);
    const QSize extent = label->textExtent();
    const QRect bounds = where.design->bounds;
    if (where.design->kind == PanelDesign::Kind::AutoLabel) {
        // Leaves the same margin on the right as on the left: a panel 400 wide with the label at
        // 20 has room for 360.
        const int room = where.panel.width() - 2 * bounds.left();
        if (extent.width() <= room)
            return std::nullopt;
        return "is " + std::to_string(extent.width()) + " pixels wide, more than the " +
               std::to_string(room) + " the panel has room for: its end is cut off.";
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

} // namespace

void checkCompanyTexts(const std::string& folder, std::vector<Finding>& findings) {
    GroupFindings group(findings, "Company texts");
    const LocatedFile file = locate(folder, content::kCompanyTextsFile);
    const std::string expected = shownName(content::kCompanyTextsFile);
    // Handled ahead of presence because the file is optional: its absence is reported as fine,
    // with a hint.
    if (file.state == FileState::Missing) {
        group.ok(expected, "None: the company and contacts panels show the texts built into the "
                           "program, those of the demo company. Write your own texts into " +
                               expected + " (see the README), or let vetrina-make copy them.");
        return;
    }
    if (!group.presence(file, expected, "the company and contacts panels show no text at all."))
        return;
    const std::optional<content::CompanyTexts> texts = content::readCompanyTexts(folder);
    if (!texts)
        return;
    // Counted after presence has run, so a remark about letter case does not prevent the closing
    // message that the texts fit.
    const std::size_t before = findings.size();
    for (const content::CompanyTexts::Problem& problem : texts->problems) {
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
        // Keys and texts share the index i. A text that is present but empty is not absent and
        // goes on to be measured.
        if (!texts->texts[i]) {
            absent.push_back("\"" + std::string(key.key) + "\"");
            continue;
        }
        const PanelLabel where = findLabel(key.label);
        // In Qt's mnemonic notation a doubled ampersand stands for one literal character, so "A &
        // B" is measured as "A && B".
        const QString text = QString::fromStdString(*texts->texts[i]).replace(u'&', "&&");
        if (const std::optional<std::string> why = misfit(where, text))
            group.warning(file.shown + " \"" + std::string(key.key) + "\"",
                          "The text of \"" + std::string(key.key) + "\" " + *why +
                              " Shorten it: the panels keep their layout.");
    }
    if (!absent.empty()) {
        std::string list;
        // Joins the names as in a sentence: two give "a" and "b", three give "a", "b" and "c".
        for (std::size_t i = 0; i < absent.size(); ++i)
            list += (i == 0 ? "" : i + 1 == absent.size() ? " and " : ", ") + absent[i];
        group.warning(file.shown,
                      "Gives no text for " + list + ": " +
                          (absent.size() == 1 ? "that line stays" : "those lines stay") +
                          " empty. Write \"key:\" with nothing after it to leave a line empty "
                          "on purpose.");
    }
    // Reached with no new finding only when the file had no problem lines, no key was absent and
    // no text was too large.
    if (findings.size() == before)
        group.ok(file.shown, "Gives all " + std::to_string(content::kCompanyTextKeys.size()) +
                                 " texts of the company and contacts panels, each fitting its "
                                 "label.");
}

} // namespace check
