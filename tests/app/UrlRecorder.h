// Stands in for the desktop's browser and file handler while it lives: every address the program
// hands to the desktop (web addresses, local files, and the schemes it must never open) is
// recorded here instead of being opened.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    UrlRecorder() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlRecorder() override {
        for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    QList<QUrl> opened;

  public slots:
    void Open(const QUrl& url) { opened.append(url); }

  private:
    static constexpr const char* kSchemes[] = {"http", "https", "file", "javascript", "ftp", "mailto"};
};
