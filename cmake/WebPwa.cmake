# The repository root, known from where this file lies, whichever project includes it.
set(LOCKSTEP_PWA_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")

# Makes the linked web page installable and able to start offline: after every link of TARGET,
# scripts/web-pwa writes the service worker, the manifest and the icons beside the page. The
# worker's cache name hashes the linked files, so it must run after the link, never before.
function(lockstep_web_pwa target)
    set(generator "${LOCKSTEP_PWA_ROOT}/scripts/web-pwa")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${generator}" "$<TARGET_FILE_DIR:${target}>"
        VERBATIM)
    # A change to the worker, the manifest, the icon or the palette links the page again, which
    # runs the step above.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        "${generator}"
        "${LOCKSTEP_PWA_ROOT}/web/pwa/sw.js"
        "${LOCKSTEP_PWA_ROOT}/web/pwa/manifest.webmanifest"
        "${LOCKSTEP_PWA_ROOT}/assets/sprites/AppIcon.svg"
        "${LOCKSTEP_PWA_ROOT}/assets/layout.json")
endfunction()
