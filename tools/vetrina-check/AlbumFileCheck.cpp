// The album file: the album's size and the descriptions' encoding, as the program takes them.
#include "content/AlbumFile.h"
#include "content/AlbumModel.h"
#include "content/Catalogue.h"
#include "tools/vetrina-check/CheckSteps.h"

namespace check {

// Checks the album file and hands the settings read from it back to the caller, so later steps can
// use the same photo count and encoding. The file is located first; when it is missing or cannot
// be read, default settings come back and the built-in album is reported. Otherwise each problem
// from the reader becomes a finding, and a summary is added only when there were none.
content::AlbumSettings checkAlbumFile(const std::string& folder, std::vector<Finding>& findings) {
    GroupFindings group(findings, "Album file");
    const LocatedFile file = locate(folder, content::kAlbumFile);
    const std::string expected = shownName(content::kAlbumFile);
    const std::string builtIn = std::to_string(content::kPhotoCount) + " photos, " +
                                std::to_string(content::kFirstPhoto) + " to " +
                                std::to_string(content::kLastPhoto) + ", in " +
                                std::to_string(content::kPageCount) + " pages";
    if (file.state == FileState::Missing) {
        group.ok(expected, "None: the album holds the built-in " + builtIn +
                               ", and the descriptions are Windows-1252. Write \"photos: N\" "
                               "into " +
                               expected + " for an album of N photos (vetrina-make does).");
        return {};
    }
    if (!group.presence(file, expected, "the album holds the built-in " + builtIn + "."))
        return {};
    const content::AlbumSettings settings = content::readAlbumSettings(folder);
    // Counted after presence(), so a finding made there about the file's name does not suppress
    // the summary below.
    const std::size_t before = findings.size();
    for (const content::TextsProblem& problem : settings.problems) {
        if (problem.line == 0)
            group.error(file.shown,
                        "The file " + problem.what + ": the album holds the built-in " + builtIn +
                            ".");
        else
            group.warning(file.shown + " line " + std::to_string(problem.line),
                          "The line " + problem.what + ".");
    }
    if (findings.size() == before) {
        // The summary's numbers come from a model set up here: defaults first, then the file's
        // count if it gave one. The last number is inclusive: 50 photos from 100 end at 149.
        content::AlbumModel album;
        album.SetDefaults();
        if (settings.photos)
            album.SetPhotoCount(*settings.photos);
        group.ok(file.shown,
                 "The album holds " + std::to_string(album.PhotoCount) + " photos, " +
                     std::to_string(album.FirstPhoto) + " to " +
                     std::to_string(album.FirstPhoto + album.PhotoCount - 1) + ", in " +
                     std::to_string(album.PageCount) + " pages; the descriptions are " +
                     (settings.descriptions == content::DescriptionEncoding::Utf8
                          ? "UTF-8."
                          : "Windows-1252."));
    }
    return settings;
}

} // namespace check
