#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

// Writes bytes to a file of the folder and gives its full path.
inline std::string writeTemporaryFile(const QTemporaryDir& folder, const QString& name,
                                      const std::string& content) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), qint64(content.size()));
    return path.toStdString();
}
