#!/usr/bin/env python3
"""Checks what a packager would: the desktop entry and the AppStream metainfo
validate, every program has a manual page, and `cpack -G DEB` builds a package that
lintian passes without errors, declares its dependencies and holds what the install
puts in place.

Arguments: the build folder and the source folder."""
import os
import subprocess
import sys
import tempfile

EXPECTED = [
    "./usr/bin/ruvano",
    "./usr/bin/ruvano-data",
    "./usr/bin/ruvano-editor",
    "./usr/bin/ruvano-render",
    "./usr/lib/x86_64-linux-gnu/ruvano/libLVP4Res.so",
    "./usr/share/applications/ruvano.desktop",
    "./usr/share/metainfo/io.github.ruvano.metainfo.xml",
    "./usr/share/icons/hicolor/scalable/apps/ruvano.svg",
    "./usr/share/icons/hicolor/48x48/apps/ruvano.png",
    "./usr/share/icons/hicolor/256x256/apps/ruvano.png",
    "./usr/share/man/man1/ruvano.1.gz",
    "./usr/share/doc/ruvano/copyright",
    "./usr/share/doc/ruvano/changelog.Debian.gz",
    "./usr/share/doc/ruvano/README.md",
    "./usr/share/doc/ruvano/docs/user-guide.md",
    "./usr/share/doc/ruvano/docs/making-routes.md",
    "./usr/share/doc/ruvano/docs/limits.md",
    "./usr/share/doc/ruvano/docs/images/board-zoom2.png",
    "./usr/share/applications/ruvano-editor.desktop",
    "./usr/share/ruvano/fonts/Q_DegitA.ttf",
    "./usr/share/ruvano/panel/BuiltInPanel.gif",
    "./usr/share/ruvano/samples/12.hy3",
    "./usr/share/ruvano/samples/12tp.csv",
    "./usr/share/ruvano/samples/chime.wav",
]
DEPENDS = ["libqt6widgets6", "libsdl2-mixer", "qt6-qpa-plugins", "open-jtalk", "fonts-ipafont-gothic"]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


def main():
    build, source = map(os.path.abspath, sys.argv[1:3])
    packaging = os.path.join(source, "packaging")
    for entry in ("ruvano.desktop", "ruvano-editor.desktop"):
        desktop = run("desktop-file-validate", os.path.join(packaging, entry))
        if desktop.returncode != 0 or "error" in desktop.stdout:
            fail("desktop entry {}: {}".format(entry, desktop.stdout + desktop.stderr))
    metainfo = run("appstreamcli", "validate", "--no-net", os.path.join(packaging, "io.github.ruvano.metainfo.xml"))
    if metainfo.returncode != 0:
        fail("metainfo: " + metainfo.stdout + metainfo.stderr)
    for page in ("ruvano.1", "ruvano-render.1", "ruvano-editor.1", "ruvano-data.1"):
        man = run("man", "--warnings", "-l", os.path.join(packaging, "man", page),
                  env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8"))
        if man.returncode != 0 or man.stderr.strip():
            fail("manual page {}: {}".format(page, man.stderr))

    with tempfile.TemporaryDirectory(prefix="ruvano-deb-") as out:
        made = run("cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out)
        if made.returncode != 0:
            fail("cpack: " + made.stdout + made.stderr)
        debs = [n for n in os.listdir(out) if n.endswith(".deb")]
        if len(debs) != 1:
            fail("expected one package, found {}".format(debs))
        deb = os.path.join(out, debs[0])

        lintian = run("lintian", "--display-info", deb)
        errors = [line for line in lintian.stdout.splitlines() if line.startswith("E:")]
        if errors:
            fail("lintian errors:\n" + "\n".join(errors))
        # Built hardened and installed stripped; a sanitizer build leaves the hardening out.
        sanitized = "RUVANO_SANITIZE:BOOL=ON" in open(os.path.join(build, "CMakeCache.txt")).read()
        tags = ("unstripped-binary-or-object",) if sanitized else (
            "hardening-no-relro", "hardening-no-bindnow", "unstripped-binary-or-object")
        unhardened = [line for line in lintian.stdout.splitlines() if any(tag in line for tag in tags)]
        if unhardened:
            fail("binaries not hardened or not stripped:\n" + "\n".join(unhardened))
        depends = run("dpkg-deb", "-f", deb, "Depends").stdout
        for name in DEPENDS:
            if name not in depends:
                fail("{} missing from Depends: {}".format(name, depends))
        listed = [line.split()[-1] for line in run("dpkg-deb", "-c", deb).stdout.splitlines()]
        for path in EXPECTED:
            if path not in listed:
                fail("{} missing from the package".format(path))
        if any("/build/" in p or p.endswith(".in4") for p in listed):
            fail("build leftovers in the package")
    print("package: validated, lintian without errors, contents as installed: ok")


if __name__ == "__main__":
    main()
