#pragma once

#include <QString>

namespace zivo::ui {

// The maker of the program, as the about window and the help menu show it.
struct MakerInfo {
    static QString version() { return QStringLiteral("5.86"); }
    static QString edition() { return QStringLiteral("单机版"); }
    static QString name() { return QStringLiteral("ZiVo 软件工作室"); }
    static QString phone() { return QStringLiteral("0769-2288 6600"); }
    static QString email() { return QStringLiteral("support@zivo.example.com"); }
    // The web site behind "系统帮助" and "公司网站"; the video tutorials are a page of it.
    static QString website() { return QStringLiteral("https://www.zivo.example.com/"); }
    static QString videoTutorials() { return website() + QStringLiteral("SoftShiPin/Index.Asp"); }
};

} // namespace zivo::ui
