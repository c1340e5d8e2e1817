// The text clipboard other programs share with the game. A headless run, or a build without a
// system clipboard, keeps one in memory that the script's `clipboard` command fills.
#pragma once

#include <string>

namespace lockstep {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empty when the clipboard holds no text.
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

class MemoryClipboard : public Clipboard {
  public:
    std::string GetText() const override { return _text; }
    void SetText(const std::string& text) override { _text = text; }

  private:
    std::string _text;
};

}  // namespace lockstep
