-- Runs each time "Count Loaded Images" is chosen in the Plugins menu.
local store = host.kvp.load('image_count')
local runs = store:get_int('runs', 0) + 1
store:set_int('runs', runs)
store:save()
host.log('Image Count: ' .. host.images.get_count() .. ' images loaded; started ' .. runs ..
         ' times')
